/*
 * Reads JSON text into a flat JsonTree with nlohmann's SAX reader, and answers queries on that
 * tree through JsonValue handles. TreeBuilder appends one Node per event and copies every key and
 * string into one shared string buffer. Each container node counts its direct children and, when
 * it closes, learns skip: the number of nodes it spans. JsonValue moves between siblings by adding
 * skip to a node pointer, so lookups are linear walks with no allocation per value. Handles point
 * into the node vector, so they are only good while the tree is not parsed again.
 */
#include "formats/JsonTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace hse::formats {

namespace {

using Node = JsonTree::Node;
using Kind = JsonTree::Kind;

// Turns the opaque pointer a JsonValue or Iterator holds back into the Node it points at.
const Node* N(const void* node) {
    return static_cast<const Node*>(node);
}

}  // namespace

// Appends a node per event, the open containers on a stack so that each learns its size.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    TreeBuilder(std::vector<Node>& nodes, std::string& strings)
        : nodes_(nodes), strings_(strings) {}

    std::string error;

    bool null() override {
        add(Kind::Null);
        return true;
    }
    bool boolean(bool value) override {
        add(Kind::Boolean).flag = value;
        return true;
    }
    bool number_integer(number_integer_t value) override {
        add(Kind::Integer).whole = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        add(Kind::Unsigned).natural = value;
        return true;
    }
    bool number_float(number_float_t value, const string_t&) override {
        add(Kind::Float).real = value;
        return true;
    }
    bool string(string_t& value) override {
        const uint32_t at = store(value);
        Node& n = add(Kind::String);
        n.text.at = at;
        n.text.length = uint32_t(value.size());
        return true;
    }
    bool binary(binary_t&) override { return false; }  // never in JSON text
    bool start_object(std::size_t) override {
        open(Kind::Object);
        return true;
    }
    bool key(string_t& name) override {
        // The name is kept only until the next value event, where add attaches it to that value's
        // node.
        keyAt_ = store(name);
        keyLength_ = uint32_t(name.size());
        return true;
    }
    bool end_object() override {
        close();
        return true;
    }
    bool start_array(std::size_t) override {
        open(Kind::Array);
        return true;
    }
    bool end_array() override {
        close();
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // A syntax error, or a number beyond a double (out_of_range). nlohmann's text reads
        // "[json.exception.parse_error.101] parse error at line 3, ...".
        error = e.what();
        // Drops the bracketed exception id, so the Status message starts at "parse error at line
        // ...".
        if (const auto at = error.find("] "); at != std::string::npos)
            error = error.substr(at + 2);
        return false;
    }

private:
    // Returns an offset, not a view, so entries stay valid when strings_ grows and reallocates.
    uint32_t store(const std::string& text) {
        const auto at = uint32_t(strings_.size());
        strings_ += text;
        return at;
    }
    Node& add(Kind kind) {
        Node& n = nodes_.emplace_back();
        n.kind = kind;
        if (!open_.empty()) {
            // The parent is looked up by index because emplace_back above may have moved the
            // vector, which would leave a stored reference dangling.
            Node& parent = nodes_[open_.back()];
            ++parent.count;
            // Only object members get a key; array elements keep keyAt and keyLength at 0, so
            // key() gives an empty view for them.
            if (parent.kind == Kind::Object) {
                n.keyAt = keyAt_;
                n.keyLength = keyLength_;
            }
        }
        return n;
    }
    void open(Kind kind) {
        add(kind);
        open_.push_back(uint32_t(nodes_.size() - 1));
    }
    void close() {
        // Skip runs from the container to just past its last descendant. For [1,[2,3]] the nodes
        // are 0 outer, 1, 2 inner, 3, 4: the inner array gets 5-2=3 and the outer array gets
        // 5-0=5.
        nodes_[open_.back()].skip = uint32_t(nodes_.size() - open_.back());
        open_.pop_back();
    }

    std::vector<Node>& nodes_;
    std::string& strings_;
    std::vector<uint32_t> open_;
    uint32_t keyAt_ = 0, keyLength_ = 0;
};

hsp::Status JsonTree::parse(std::string_view text) {
    nodes_.clear();
    strings_.clear();
    hsp::Status s;
    // nlohmann's reader takes a NUL byte for the end of the text, and would read what stands
    // before one as the whole file.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view before = text.substr(0, nul);
        const std::size_t lineStart = before.rfind('\n') + 1;  // 0 on the first line
        s.error = hsp::ERR_INVALID_FORMAT;
        s.message = "parse error at line " +
                    std::to_string(1 + std::count(before.begin(), before.end(), '\n')) +
                    ", column " + std::to_string(nul - lineStart + 1) +
                    ": a NUL byte, which JSON text never holds";
        return s;
    }
    // The tree counts its values and the bytes of its texts in 32 bits.
    if (text.size() > std::numeric_limits<uint32_t>::max()) {
        s.error = hsp::ERR_INVALID_FORMAT;
        s.message = "the text of " + std::to_string(text.size()) +
                    " bytes is more than the 4 GiB a JSON file is read up to";
        return s;
    }
    // A point list's numbers take five or six bytes of text each; a long text (an embedded
    // picture) may hold far fewer values, so the guess stays low and the array grows past it.
    nodes_.reserve(text.size() / 8);
    TreeBuilder builder(nodes_, strings_);
    if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
        // The builder has already appended nodes up to the error; clearing them makes root() give
        // a missing value.
        nodes_.clear();
        strings_.clear();
        s.error = hsp::ERR_INVALID_FORMAT;
        s.message = std::move(builder.error);
    }
    return s;
}

JsonValue JsonTree::root() const {
    // The root is node 0, because a container's node is written before its contents.
    return nodes_.empty() ? JsonValue() : JsonValue(this, nodes_.data());
}

bool JsonValue::isNull() const {
    return node_ && N(node_)->kind == Kind::Null;
}
bool JsonValue::isBoolean() const {
    return node_ && N(node_)->kind == Kind::Boolean;
}
bool JsonValue::isNumber() const {
    return node_ && (N(node_)->kind == Kind::Integer || N(node_)->kind == Kind::Unsigned ||
                     N(node_)->kind == Kind::Float);
}
bool JsonValue::isInteger() const {
    return node_ && (N(node_)->kind == Kind::Integer || N(node_)->kind == Kind::Unsigned);
}
bool JsonValue::isUnsigned() const {
    return node_ && N(node_)->kind == Kind::Unsigned;
}
bool JsonValue::isString() const {
    return node_ && N(node_)->kind == Kind::String;
}
bool JsonValue::isArray() const {
    return node_ && N(node_)->kind == Kind::Array;
}
bool JsonValue::isObject() const {
    return node_ && N(node_)->kind == Kind::Object;
}

bool JsonValue::boolean() const {
    return isBoolean() && N(node_)->flag;
}

double JsonValue::number() const {
    if (!node_)
        return 0;
    switch (N(node_)->kind) {
        case Kind::Integer:
            return double(N(node_)->whole);
        case Kind::Unsigned:
            return double(N(node_)->natural);
        case Kind::Float:
            return N(node_)->real;
        default:
            return 0;
    }
}

long long JsonValue::integer() const {
    if (!node_)
        return 0;
    switch (N(node_)->kind) {
        case Kind::Integer:
            return N(node_)->whole;
        case Kind::Unsigned:
            return static_cast<long long>(N(node_)->natural);
        case Kind::Float:
            // A Float is truncated toward zero: 2.9 gives 2, and -2.9 gives -2.
            return static_cast<long long>(N(node_)->real);
        default:
            return 0;
    }
}

unsigned long long JsonValue::unsignedInteger() const {
    if (!node_)
        return 0;
    switch (N(node_)->kind) {
        case Kind::Integer:
            // A negative Integer wraps modulo 2^64, so -1 gives 18446744073709551615.
            return static_cast<unsigned long long>(N(node_)->whole);
        case Kind::Unsigned:
            return N(node_)->natural;
        case Kind::Float:
            return static_cast<unsigned long long>(N(node_)->real);
        default:
            return 0;
    }
}

std::string_view JsonValue::text() const {
    return isString() ? tree_->textAt(N(node_)->text.at, N(node_)->text.length)
                      : std::string_view();
}

std::size_t JsonValue::size() const {
    // Only direct children are counted, not everything nested under them.
    return isArray() || isObject() ? N(node_)->count : 0;
}

JsonValue JsonValue::operator[](std::size_t i) const {
    if (i >= size())
        return {};
    // The first child sits right after its container; each step jumps over one whole sibling and
    // all it holds.
    const Node* n = N(node_) + 1;
    for (; i > 0; --i)
        n += n->skip;
    return {tree_, n};
}

JsonValue JsonValue::find(std::string_view key) const {
    if (!isObject())
        return {};
    const Node* found = nullptr;
    const Node* n = N(node_) + 1;
    // The walk does not stop at the first match, so when a name repeats, the last member with that
    // name is the one returned.
    for (uint32_t k = 0; k < N(node_)->count; ++k, n += n->skip)
        if (tree_->textAt(n->keyAt, n->keyLength) == key)
            found = n;
    return found ? JsonValue(tree_, found) : JsonValue();
}

std::string_view JsonValue::key() const {
    return node_ ? tree_->textAt(N(node_)->keyAt, N(node_)->keyLength) : std::string_view();
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
    // A leaf has skip 1, so this moves to the next node; a container is passed over together with
    // its contents.
    node_ = N(node_) + N(node_)->skip;
    return *this;
}

JsonValue::Iterator JsonValue::begin() const {
    // Begin and end are both null for an empty or non-container value, so a loop over it runs zero
    // times.
    return {tree_, size() ? N(node_) + 1 : nullptr};
}

JsonValue::Iterator JsonValue::end() const {
    // After count steps from begin, the walk lands here: the node just past the container's last
    // descendant.
    return {tree_, size() ? N(node_) + N(node_)->skip : nullptr};
}

}  // namespace hse::formats
