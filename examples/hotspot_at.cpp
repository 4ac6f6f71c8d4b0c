// hotspot_at FILE X Y: prints the name of the hotspot at pixel (X, Y) of a hotspot file, or
// "none". A small program over the hotspot library's C++ interface.
#include <hsp/hsp.hpp>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hotspot_at FILE X Y\n";
        return 2;
    }
    hsp::Document doc;
    const hsp::Status status = hsp::Document::open(argv[1], doc);
    if (!status) {
        std::cerr << argv[1] << ": " << status.message << "\n";
        return 1;
    }
    const int index = doc.hit(std::atoi(argv[2]), std::atoi(argv[3]));
    std::cout << (index < 0 ? std::string("none") : doc.hotspots()[std::size_t(index)].name)
              << "\n";
    return 0;
}
