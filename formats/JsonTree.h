#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Values.h"

namespace hse::formats {

class JsonTree;

// One value of a JsonTree: a small handle, valid while its tree lives. What find gives for an
// absent member is a missing value, which is false.
class JsonValue {
public:
    JsonValue() = default;

    explicit operator bool() const { return node_ != nullptr; }
    bool isNull() const;
    bool isBoolean() const;
    bool isNumber() const;
    bool isInteger() const;   // a number written without fraction or exponent
    bool isUnsigned() const;  // such a number of 0 or more
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool boolean() const;
    double number() const;      // any number, as a double
    long long integer() const;  // a whole number, as a cast to long long gives it
    unsigned long long unsignedInteger() const;
    std::string_view text() const;

    // The elements of an array, or the members of an object (repeated names counted).
    std::size_t size() const;
    // Element i of an array, found by walking from the first: for the few of a pair.
    JsonValue operator[](std::size_t i) const;
    // The member of an object named key, the last of that name as JSON readers keep it; a
    // missing value when there is none.
    JsonValue find(std::string_view key) const;
    bool contains(std::string_view key) const { return bool(find(key)); }
    // The name of this value as a member of its object.
    std::string_view key() const;

    // The elements of an array or the values of an object's members, in the text's order.
    class Iterator {
    public:
        JsonValue operator*() const { return {tree_, node_}; }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return node_ != other.node_; }

    private:
        friend class JsonValue;
        Iterator(const JsonTree* tree, const void* node) : tree_(tree), node_(node) {}
        const JsonTree* tree_;
        const void* node_;
    };
    Iterator begin() const;
    Iterator end() const;

private:
    friend class JsonTree;
    JsonValue(const JsonTree* tree, const void* node) : tree_(tree), node_(node) {}

    const JsonTree* tree_ = nullptr;
    const void* node_ = nullptr;
};

// A JSON text read by nlohmann's event (SAX) reader into one array of values in the text's
// order, each container followed by its contents: no allocation per value, so a file of a
// hundred thousand points reads in a fraction of the time a tree of objects takes to build and
// free. The readers of our JSON, labelme and Tiled walk it.
class JsonTree {
public:
    // Reads the text. A refusal names what is wrong and, for a syntax error, where ("parse
    // error at line 3, column 3: ..."); the tree is then empty.
    hsp::Status parse(std::string_view text);

    JsonValue root() const;

    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    struct Node {
        Kind kind = Kind::Null;
        bool flag = false;
        uint32_t count = 0;  // elements or members
        uint32_t skip = 1;   // nodes of the value with all it holds
        uint32_t keyAt = 0, keyLength = 0;
        union {
            double real;
            int64_t whole;
            uint64_t natural;
            struct {
                uint32_t at, length;
            } text;
        };
        Node() : real(0) {}
    };

private:
    friend class JsonValue;
    friend class TreeBuilder;
    std::string_view textAt(uint32_t at, uint32_t length) const {
        return std::string_view(strings_).substr(at, length);
    }

    std::vector<Node> nodes_;
    std::string strings_;  // every key and string, one after another
};

}  // namespace hse::formats
