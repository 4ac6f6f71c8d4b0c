// hit_reference FILE: the C++ library's answers, for the Python module's tests to compare with.
// Prints the document's area and hotspots (name as hex bytes, ID, priority, stored enabled
// word, points), then reads "X Y" lines from standard input and prints, for each, the index
// the linear rule gives with disabled hotspots ignored and with them counted.
#include <hsp/hsp.hpp>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: hit_reference FILE\n";
        return 2;
    }
    hsp::Document doc;
    if (const hsp::Status status = hsp::Document::open(argv[1], doc); !status) {
        std::cout << "error " << status.error << " " << status.offset << "\n";
        return 0;
    }
    std::cout << doc.width() << " " << doc.height() << " " << doc.count() << "\n";
    for (const hsp::Hotspot& h : doc.hotspots()) {
        std::string hex;
        char byte[3];
        for (unsigned char c : h.name) {
            std::snprintf(byte, sizeof byte, "%02x", c);
            hex += byte;
        }
        std::cout << (hex.empty() ? "-" : hex) << " " << h.id << " " << h.priority << " "
                  << h.enabled;
        for (const hsp::Point& p : h.points)
            std::cout << " " << p.x << "," << p.y;
        std::cout << "\n";
    }
    long x = 0, y = 0;
    while (std::cin >> x >> y)
        std::cout << doc.hitLinear(int32_t(x), int32_t(y)) << " "
                  << doc.hitLinear(int32_t(x), int32_t(y), hsp::Disabled::Counted) << "\n";
    return 0;
}
