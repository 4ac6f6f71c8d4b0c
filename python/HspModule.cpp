// The Python module `hsp`: the hotspot library's C++ interface as Python objects. A document is
// read with hsp.open, built with Document.create and written with save; hit and hit_many ask
// which hotspot pixels fall in. Failures raise hsp.Error, which carries the library's error
// number, its message, the byte offset and the field it concerns.
#include <hsp/hsp.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// A failed Status on its way to Python as hsp.Error.
struct Failure {
    // The status is kept whole, so the translator can copy its number, message, offset, field and
    // hotspot onto the Python exception.
    hsp::Status status;
};

// A failed status is thrown as Failure, and the translator registered at import turns it into
// hsp.Error.
void Check(hsp::Status status) {
    if (!status)
        throw Failure{std::move(status)};
}

// The error class is made once, when the module is imported, and kept for its lifetime.
PyObject* errorClass = nullptr;

void RaiseError(const hsp::Status& status) {
    // Builds an hsp.Error instance with the message as its argument and sets the attributes on it;
    // an empty field and a negative hotspot become None. The instance is then raised under the
    // same class.
    py::object error = py::reinterpret_borrow<py::object>(errorClass)(status.message);
    error.attr("number") = status.error;
    error.attr("message") = status.message;
    error.attr("offset") = status.offset;
    error.attr("field") = status.field.empty() ? py::object(py::none()) : py::str(status.field);
    error.attr("hotspot") = status.hotspot < 0 ? py::object(py::none()) : py::int_(status.hotspot);
    PyErr_SetObject(errorClass, error.ptr());
}

// A file name as the operating system takes it: str and path-like objects through
// os.fsencode, so names that are not UTF-8 still reach the file.
std::string FileName(const py::object& path) {
    // os.fsencode returns bytes, and the cast to std::string keeps those bytes as they are.
    return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

hsp::Disabled DisabledRule(bool countDisabled) {
    return countDisabled ? hsp::Disabled::Counted : hsp::Disabled::Ignored;
}

// A coordinate given as a float: rounded half to even, as the hsp tool rounds.
int32_t Coordinate(double value) {
    // NaN and infinities are refused before rounding, because they have no integer value.
    if (!std::isfinite(value))
        throw py::value_error("a coordinate is not a finite number");
    // nearbyint follows the current rounding mode, which is to nearest with ties to even by
    // default: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // The rounded value is tested, so 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.6 becomes 2147483648 and is refused.
    if (rounded < std::numeric_limits<int32_t>::min() ||
        rounded > std::numeric_limits<int32_t>::max())
        throw py::value_error("a coordinate is outside the 32-bit range");
    return static_cast<int32_t>(rounded);
}

int32_t Coordinate(int64_t value) {
    // The same bounds as for floats, tested before the narrowing cast.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw py::value_error("a coordinate is outside the 32-bit range");
    return static_cast<int32_t>(value);
}

// A coordinate of any Python number: integers (NumPy's among them) through __index__, all
// others through __float__.
int32_t Coordinate(const py::handle& value) {
    // Ints, bools and NumPy integer scalars take this branch, so they never pass through a double
    // and keep exact values beyond 2^53.
    if (PyIndex_Check(value.ptr())) {
        // PyNumber_Index returns a new reference, hence the steal; null means a Python error is
        // already set and is rethrown as it stands.
        const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!index)
            throw py::error_already_set();
        int overflow = 0;
        // The overflow flag is set for values beyond long long, which lie outside the 32-bit range
        // anyway.
        const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
        if (overflow != 0)
            throw py::value_error("a coordinate is outside the 32-bit range");
        return Coordinate(int64_t(v));
    }
    const double v = PyFloat_AsDouble(value.ptr());
    // PyFloat_AsDouble returns -1.0 both as a real value and on failure, and only PyErr_Occurred
    // tells them apart. An object with neither __index__ nor __float__ raises its TypeError here.
    if (v == -1.0 && PyErr_Occurred())
        throw py::error_already_set();
    return Coordinate(v);
}

// The answers for an N×2 array of coordinates, with the interpreter free meanwhile.
template <typename T>
py::array_t<int32_t> HitArray(const hsp::Document& doc, const py::array_t<T>& points,
                              hsp::Disabled rule) {
    // A (3, 2) array passes this test; a flat array of six numbers does not.
    if (points.ndim() != 2 || points.shape(1) != 2)
        throw py::value_error("points must be an array of shape (N, 2)");
    const py::ssize_t count = points.shape(0);
    // One int32 answer per row, in row order.
    py::array_t<int32_t> answers(count);
    // unchecked<2> reads without bounds checks per access; the shape test above keeps the column
    // index at 0 or 1.
    const auto in = points.template unchecked<2>();
    int32_t* out = answers.mutable_data();
    {
        // Coordinates are checked first, while exceptions may still be raised.
        std::vector<hsp::Point> converted(static_cast<std::size_t>(count));
        // Every row is converted, and any out-of-range value is raised, before a single hit is
        // computed.
        for (py::ssize_t i = 0; i < count; ++i)
            converted[std::size_t(i)] = {Coordinate(in(i, 0)), Coordinate(in(i, 1))};
        // From here on only plain C++ data and the answers buffer are touched, so other Python
        // threads may run during the hit loop.
        py::gil_scoped_release free;
        for (py::ssize_t i = 0; i < count; ++i)
            out[i] = doc.hit(converted[std::size_t(i)].x, converted[std::size_t(i)].y, rule);
    }
    return answers;
}

py::object HitMany(const hsp::Document& doc, const py::object& points, bool countDisabled) {
    const hsp::Disabled rule = DisabledRule(countDisabled);
    // A NumPy array (or anything with its array interface) is read in one pass; its integer
    // coordinates as integers, all others as floats. NumPy is imported only for such an
    // object, so the module works without it.
    if (py::hasattr(points, "__array_interface__")) {
        // ensure converts the object to an ndarray; a null result means the conversion failed and
        // the Python error is set.
        const auto array = py::array::ensure(points);
        if (!array)
            throw py::error_already_set();
        // Kinds 'i', 'u' and 'b' are signed, unsigned and boolean; they are read as int64 and kept
        // exact. Every other kind, floats included, is read as double and rounded by Coordinate.
        if (array.dtype().kind() == 'i' || array.dtype().kind() == 'u' ||
            array.dtype().kind() == 'b')
            return HitArray(doc, py::array_t<int64_t, py::array::forcecast>(array), rule);
        return HitArray(doc, py::array_t<double, py::array::forcecast>(array), rule);
    }
    // Any other iterable of (x, y) pairs: a list of indices back.
    py::list answers;
    for (const py::handle item : points) {
        // The isinstance test comes first, so len is asked only of sequences. A two-character
        // string passes here and then fails in Coordinate.
        const auto pair = py::reinterpret_borrow<py::sequence>(item);
        if (!py::isinstance<py::sequence>(item) || py::len(pair) != 2)
            throw py::type_error("each point must be a pair (x, y)");
        answers.append(doc.hit(Coordinate(pair[0]), Coordinate(pair[1]), rule));
    }
    return answers;
}

// Each point becomes a pair, which pybind11 hands to Python as a tuple.
std::vector<std::pair<int32_t, int32_t>> PointPairs(const hsp::Hotspot& h) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(h.points.size());
    for (const hsp::Point& p : h.points)
        pairs.emplace_back(p.x, p.y);
    return pairs;
}

// enabled=True stores 1, enabled=False stores 0, and enabled=2 stores 2; any other object fails
// the int cast. The defaults live in the binding below.
hsp::Hotspot MakeHotspot(std::string name, int id, int priority, py::object enabled,
                         const py::object& points) {
    hsp::Hotspot h;
    h.name = std::move(name);
    h.id = id;
    h.priority = priority;
    // True and False, or the stored word itself (0 disabled, any other value enabled).
    h.enabled =
        py::isinstance<py::bool_>(enabled) ? (enabled.cast<bool>() ? 1 : 0) : enabled.cast<int>();
    // Points get the same pair check and coordinate rules as hit_many's list path.
    for (const py::handle item : points) {
        const auto pair = py::reinterpret_borrow<py::sequence>(item);
        if (!py::isinstance<py::sequence>(item) || py::len(pair) != 2)
            throw py::type_error("each point must be a pair (x, y)");
        h.points.push_back({Coordinate(pair[0]), Coordinate(pair[1])});
    }
    return h;
}

// -1 from hit means no hotspot; any other value is an index into hotspots().
py::object HotspotOrNone(const hsp::Document& doc, int index) {
    if (index < 0)
        return py::none();
    return py::cast(doc.hotspots()[std::size_t(index)]);
}

hsp::Document Open(const py::object& source) {
    hsp::Document doc;
    // Bytes-like sources are parsed from memory, and every other object is treated as a path.
    if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
        py::isinstance<py::memoryview>(source)) {
        // PyBytes_FromObject makes a new bytes object from any buffer, hence the steal; null means
        // a Python error is set.
        const auto bytes = py::reinterpret_steal<py::bytes>(PyBytes_FromObject(source.ptr()));
        if (!bytes)
            throw py::error_already_set();
        // The view points into bytes, which stays alive until fromBytes has returned.
        Check(hsp::Document::fromBytes(std::string_view(bytes), doc));
    } else {
        const std::string path = FileName(source);
        // The GIL is released only after the name has been made through os.fsencode, which needs
        // the interpreter.
        py::gil_scoped_release free;
        Check(hsp::Document::open(path, doc));
    }
    return doc;
}

}  // namespace

PYBIND11_MODULE(hsp, m) {
    m.doc() =
        "Read, build and write hotspot files (.hsp) and find the hotspot under a pixel.\n\n"
        "A hotspot file holds named polygons over a picture, each with an ID, a priority\n"
        "that decides which polygon wins where they overlap, and an enabled flag.";

    // Created once at import. With a null base the class derives from Exception, and errorClass
    // keeps this first reference.
    errorClass = PyErr_NewExceptionWithDoc(
        "hsp.Error",
        "A file that could not be read or written, or values that do not fit a hotspot "
        "file.\n\n"
        "Attributes: number (the library's error number: 53 file not found, 62 the file ends\n"
        "inside a field, 9 a count outside its range, 6 a value too large for its field,\n"
        "...), message (what went wrong), offset (the byte at which the field that could\n"
        "not be read starts; 0 when no byte is concerned), field (the name of that field,\n"
        "or None) and hotspot (the index of the hotspot Document.create refused, or None).",
        nullptr, nullptr);
    // Exposed as hsp.Error, so Python code can catch exactly what RaiseError raises.
    m.attr("Error") = py::reinterpret_borrow<py::object>(errorClass);
    // Only Failure is caught here; any other exception leaves the lambda, and pybind11 passes it
    // to its other translators.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p)
                std::rethrow_exception(p);
        } catch (const Failure& failure) {
            RaiseError(failure.status);
        }
    });

    py::class_<hsp::Hotspot>(m, "Hotspot",
                             "One hotspot: a named polygon with an ID, a priority and an enabled "
                             "flag.")
        .def(py::init(&MakeHotspot), py::arg("name"), py::arg("id") = 0, py::arg("priority") = 1,
             py::arg("enabled") = true, py::arg("points") = py::list(),
             "A hotspot to give Document.create. points is a sequence of (x, y) pairs.")
        .def_readonly("name", &hsp::Hotspot::name, "The name (at most 32 characters).")
        .def_readonly("id", &hsp::Hotspot::id, "The ID, a 16-bit number.")
        .def_readonly("priority", &hsp::Hotspot::priority,
                      "The lower, the higher the precedence; 999 or more never wins.")
        .def_property_readonly("enabled", &hsp::Hotspot::isEnabled,
                               "Whether the hotspot counts in a hit test.")
        .def_property_readonly("points", &PointPairs,
                               "The stored points, as a list of (x, y) tuples. A polygon closed "
                               "in the editor ends with a copy of its first point.")
        .def("__eq__",
             [](const hsp::Hotspot& a, const py::object& b) {
                 // Comparing with an object that is not a Hotspot gives False instead of raising.
                 return py::isinstance<hsp::Hotspot>(b) && a == b.cast<const hsp::Hotspot&>();
             })
        .def("__repr__", [](const hsp::Hotspot& h) {
            // Shows the point count instead of the points, for example "Hotspot('door', id=3,
            // priority=1, enabled=True, 4 points)".
            return "Hotspot(" + py::repr(py::str(h.name)).cast<std::string>() +
                   ", id=" + std::to_string(h.id) + ", priority=" + std::to_string(h.priority) +
                   ", enabled=" + (h.isEnabled() ? "True" : "False") + ", " +
                   std::to_string(h.points.size()) + " points)";
        });

    py::class_<hsp::Document>(m, "Document", "One hotspot file's content; never changed once made.")
        .def_static(
            "create",
            [](int width, int height, const std::string& imagePath, const py::iterable& hotspots,
               bool keepOrder) {
                // Each item must cast to Hotspot; an item that does not raises before any document
                // is built.
                std::vector<hsp::Hotspot> values;
                for (const py::handle h : hotspots)
                    values.push_back(h.cast<hsp::Hotspot>());
                hsp::Document doc;
                // keep_order selects Order::AsGiven, otherwise Order::ByName.
                Check(hsp::Document::create(width, height, imagePath, values,
                                            keepOrder ? hsp::Order::AsGiven : hsp::Order::ByName,
                                            doc));
                return doc;
            },
            py::arg("width"), py::arg("height"), py::arg("image_path") = "",
            py::arg("hotspots") = py::list(), py::arg("keep_order") = false,
            "Builds a document from values. The hotspots are sorted by upper-cased name, as the\n"
            "editor's table is, unless keep_order is true. Every value must fit its field in\n"
            "the file (16-bit numbers, at most 101 points a hotspot, names of at most 32\n"
            "characters, an image path of at most 256); nothing is cut, hsp.Error is raised.")
        .def(
            "save",
            [](const hsp::Document& doc, const py::object& path) {
                const std::string name = FileName(path);
                // The file is written with the GIL released, after the name was made under it.
                py::gil_scoped_release free;
                Check(doc.save(name));
            },
            py::arg("path"), "Writes the document as a hotspot file.")
        .def(
            "to_bytes",
            [](const hsp::Document& doc) {
                std::string bytes;
                // Unlike save, to_bytes keeps the GIL for the whole call.
                Check(doc.toBytes(bytes));
                return py::bytes(bytes);
            },
            "The bytes save writes: what hsp.open reads back.")
        .def_property_readonly("width", &hsp::Document::width, "The picture's width in pixels.")
        .def_property_readonly("height", &hsp::Document::height, "The picture's height in pixels.")
        .def_property_readonly("image_path", &hsp::Document::imagePath,
                               "The picture's path, '' when there is none.")
        .def_property_readonly(
            "hotspots", [](const hsp::Document& doc) { return doc.hotspots(); },
            "The hotspots in table order, as a list.")
        .def("__len__", &hsp::Document::count)
        .def(
            "__getitem__",
            [](const hsp::Document& doc, int index) {
                const int count = doc.count();
                // Negative indices count from the end: with 3 hotspots, -1 gives 2 and -4 stays
                // negative and raises IndexError.
                if (index < 0)
                    index += count;
                if (index < 0 || index >= count)
                    throw py::index_error("hotspot index out of range");
                return doc.hotspots()[std::size_t(index)];
            },
            py::arg("index"))
        .def(
            "__iter__",
            [](const hsp::Document& doc) {
                // keep_alive<0, 1> keeps the document alive for as long as the iterator that walks
                // its hotspots.
                return py::make_iterator(doc.hotspots().begin(), doc.hotspots().end());
            },
            py::keep_alive<0, 1>())
        .def(
            "hit",
            [](const hsp::Document& doc, const py::handle& x, const py::handle& y,
               bool countDisabled) {
                // The index from hit is turned into a Hotspot, or into None for -1.
                return HotspotOrNone(
                    doc, doc.hit(Coordinate(x), Coordinate(y), DisabledRule(countDisabled)));
            },
            py::arg("x"), py::arg("y"), py::arg("count_disabled") = false,
            "The hotspot the pixel (x, y) falls in, or None. Among the hotspots whose polygon\n"
            "contains the pixel (a pixel on the outline belongs to it) the lowest priority\n"
            "wins, the first in table order on a tie; 999 or more never wins. Disabled\n"
            "hotspots do not count unless count_disabled is true. Coordinates that are not\n"
            "whole numbers are rounded half to even.")
        .def(
            "index_at",
            [](const hsp::Document& doc, const py::handle& x, const py::handle& y,
               bool countDisabled) {
                // The same test as hit, returning the raw index.
                return doc.hit(Coordinate(x), Coordinate(y), DisabledRule(countDisabled));
            },
            py::arg("x"), py::arg("y"), py::arg("count_disabled") = false,
            "The index of the hotspot hit() would return, or -1.")
        .def("hit_many", &HitMany, py::arg("points"), py::arg("count_disabled") = false,
             "The index of the hotspot at each point, -1 where there is none, by the rule of\n"
             "hit(). points is a NumPy array of shape (N, 2), which gives a NumPy array of\n"
             "int32 back, or any iterable of (x, y) pairs, which gives a list.")
        .def("__repr__", [](const hsp::Document& doc) {
            return "<hsp.Document " + std::to_string(doc.width()) + "x" +
                   std::to_string(doc.height()) + ", " + std::to_string(doc.count()) + " hotspots>";
        });

    m.def("open", &Open, py::arg("source"),
          "Reads a hotspot file: source is a path (str or path-like) or the file's bytes\n"
          "(bytes, bytearray or memoryview). Raises hsp.Error when the file cannot be read or\n"
          "is damaged.");
    m.def("error_text", &hsp::errorText, py::arg("number"),
          "A short text for an error number ('file not found', ...).");
    // The version string comes from the hotspot library itself.
    m.attr("__version__") = hsp::version();
}
