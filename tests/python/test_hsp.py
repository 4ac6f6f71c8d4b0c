"""The Python module `hsp`: reading, building and writing documents, the hit rule, hit_many
over NumPy arrays and plain sequences, the errors it raises, and its answers against the C++
library's over random files and points."""

import math
import os
import pathlib
import random
import subprocess
import sys

import pytest

import hsp

FIXTURES = pathlib.Path(os.environ.get("HSE_FIXTURES_DIR", pathlib.Path(__file__).parents[1] / "fixtures")) / "hsp"
REFERENCE = os.environ.get("HSP_REFERENCE")


def square(name, left, top, side, **fields):
    return hsp.Hotspot(name, points=[(left, top), (left + side, top), (left + side, top + side),
                                     (left, top + side), (left, top)], **fields)


# ---------------------------------------------------------------- reading

@pytest.mark.parametrize("source", ["str", "path", "bytes", "bytearray", "memoryview"])
def test_open_reads_a_file_from_a_path_or_its_bytes(source):
    path = FIXTURES / "tail-after-records.hsp"
    data = path.read_bytes()
    given = {"str": str(path), "path": path, "bytes": data, "bytearray": bytearray(data),
             "memoryview": memoryview(data)}[source]
    doc = hsp.open(given)
    assert (doc.width, doc.height, doc.image_path, len(doc)) == (50, 50, "", 1)
    [spot] = list(doc)
    assert spot.name == "A" and spot.enabled and spot.priority == 1
    assert all(isinstance(p, tuple) and len(p) == 2 for p in spot.points)
    assert doc[0] == spot == doc[-1] and doc.hotspots == [spot] and spot != None
    with pytest.raises(IndexError):
        doc[1]


@pytest.mark.parametrize("fixture, number, offset, field", [
    ("empty.hsp", 62, 0, "signature"),
    ("truncated-header.hsp", 62, 15, "image path"),
    ("negative-count.hsp", 9, 7, "count"),
    ("truncated-record.hsp", 62, 327, "Name of record 2"),
    ("points-102.hsp", 9, 309, "NumPoints of record 1"),
    ("truncated-points.hsp", 62, 319, "point 3 of record 1"),
])
def test_a_damaged_file_raises_its_error_number_offset_and_field(fixture, number, offset, field):
    for source in (FIXTURES / fixture, (FIXTURES / fixture).read_bytes()):
        with pytest.raises(hsp.Error) as caught:
            hsp.open(source)
        error = caught.value
        assert (error.number, error.offset, error.field, error.hotspot) == (number, offset, field, None)
        assert f"(error {number})" in error.message and str(error) == error.message


@pytest.mark.parametrize("where, number", [("missing.hsp", 53), ("no-folder/missing.hsp", 76)])
def test_a_missing_file_raises_its_error_number(tmp_path, where, number):
    with pytest.raises(hsp.Error) as caught:
        hsp.open(tmp_path / where)
    assert caught.value.number == number and caught.value.field is None
    assert hsp.error_text(number) in caught.value.message


def test_a_file_name_that_is_not_utf8_is_opened(tmp_path):
    name = os.fsdecode(b"plan-\xe9.hsp")
    hsp.Document.create(20, 10, "", [square("a", 0, 0, 5)]).save(tmp_path / name)
    assert len(hsp.open(tmp_path / name)) == 1


# ---------------------------------------------------------------- building and writing

def test_create_save_and_open_give_back_the_same_document(tmp_path):
    spots = [square("Zed", 0, 0, 10, id=7, priority=3),
             square("alpha", 5, 5, 10, id=-2, enabled=False),
             hsp.Hotspot("Ünïcode", id=32767, priority=999, enabled=0, points=[(-5, -5), (0, 3)])]
    doc = hsp.Document.create(640, 480, "pictures/plan.bmp", spots)
    assert [h.name for h in doc] == ["alpha", "Zed", "Ünïcode"]  # by upper-cased name
    assert [h.name for h in hsp.Document.create(1, 1, "", spots, keep_order=True)] == ["Zed", "alpha", "Ünïcode"]
    doc.save(tmp_path / "plan.hsp")
    again = hsp.open(tmp_path / "plan.hsp")
    assert (again.width, again.height, again.image_path) == (640, 480, "pictures/plan.bmp")
    assert again.hotspots == doc.hotspots
    assert again.to_bytes() == doc.to_bytes() == (tmp_path / "plan.hsp").read_bytes()
    assert [(h.id, h.priority, h.enabled) for h in again] == [(-2, 1, False), (7, 3, True), (32767, 999, False)]


@pytest.mark.parametrize("width, spot, number, hotspot, field", [
    (70000, square("a", 0, 0, 5), 6, None, None),
    (10, square("a", 0, 0, 5, id=40000), 6, 0, "ID"),
    (10, square("a", 0, 0, 5, priority=-40000), 6, 0, "priority"),
    (10, hsp.Hotspot("a", points=[(i, i) for i in range(102)]), 9, 0, "points"),
    (10, hsp.Hotspot("x" * 33, points=[(0, 0)]), 6, 0, "name"),
    (10, hsp.Hotspot("a", points=[(0, 0), (40000, 1)]), 6, 0, "point 2"),
])
def test_create_refuses_a_value_its_field_cannot_hold(width, spot, number, hotspot, field):
    with pytest.raises(hsp.Error) as caught:
        hsp.Document.create(width, 10, "", [square("ok", 0, 0, 1), spot], keep_order=True)
    error = caught.value
    assert error.number == number
    if hotspot is not None:
        assert error.hotspot == 1 and error.field.lower() == field.lower()


def test_save_into_a_missing_folder_raises(tmp_path):
    with pytest.raises(hsp.Error) as caught:
        hsp.Document.create(10, 10).save(tmp_path / "none" / "plan.hsp")
    assert caught.value.number == 76


# ---------------------------------------------------------------- the hit rule

@pytest.fixture
def layered():
    # b wins over a by priority; c ties with b and comes later in table order; d never wins;
    # e is disabled and would win otherwise.
    return hsp.Document.create(100, 100, "", [
        square("a", 0, 0, 50, priority=5),
        square("b", 10, 10, 30, priority=2),
        square("c", 20, 20, 30, priority=2),
        square("d", 60, 60, 30, priority=999),
        square("e", 0, 0, 15, priority=1, enabled=False),
    ], keep_order=True)


@pytest.mark.parametrize("x, y, ignored, counted", [
    (5, 5, "a", "e"),
    (12, 12, "b", "e"),
    (25, 25, "b", "b"),
    (45, 45, "c", "c"),
    (50, 50, "c", "c"),   # on the outlines of a and c
    (70, 70, None, None),
    (-1, 0, None, None),
    (2.5, 2.5, "a", "e"),  # rounded half to even
    (50.5, 10, "a", "a"),  # rounded to 50: on a's right edge
    (49.5, 45.5, "c", "c"),  # rounded to 50, 46: on the edges of a and c; c has priority
])
def test_hit_gives_the_winning_hotspot(layered, x, y, ignored, counted):
    got = layered.hit(x, y)
    assert (got.name if got else None) == ignored
    got = layered.hit(x, y, count_disabled=True)
    assert (got.name if got else None) == counted
    index = layered.index_at(x, y)
    assert index == (-1 if ignored is None else [h.name for h in layered].index(ignored))


@pytest.mark.parametrize("x, y, error", [
    (math.nan, 0, ValueError), (0, math.inf, ValueError), (2**31, 0, ValueError),
    (0, -2**31 - 1, ValueError), (0, 1e300, ValueError), ("1", 0, TypeError),
])
def test_hit_refuses_coordinates_that_are_not_pixels(layered, x, y, error):
    with pytest.raises(error):
        layered.hit(x, y)
    with pytest.raises(error):
        layered.hit_many([(x, y)])


def test_hit_many_answers_as_hit_over_sequences_and_arrays(layered):
    points = [(5, 5), (12, 12), (45, 45), (70, 70), (2.5, 2.5), (-3, 200)]
    expected = [layered.index_at(x, y) for x, y in points]
    assert layered.hit_many(points) == expected
    assert layered.hit_many(iter(points)) == expected
    assert layered.hit_many([[x, y] for x, y in points]) == expected
    assert layered.hit_many(points, count_disabled=True) == [layered.index_at(x, y, True) for x, y in points]
    assert layered.hit_many([]) == []


@pytest.mark.parametrize("dtype", ["int16", "int32", "int64", "uint16", "float32", "float64"])
def test_hit_many_over_numpy_arrays_of_any_number_type(layered, dtype):
    np = pytest.importorskip("numpy")
    points = [(5, 5), (12, 12), (45, 45), (70, 70), (2, 3), (99, 0)]
    answers = layered.hit_many(np.array(points, dtype=dtype))
    assert isinstance(answers, np.ndarray) and answers.dtype == np.int32
    assert answers.tolist() == [layered.index_at(x, y) for x, y in points]
    # A view with strides of its own (every other row, a column-major copy) reads the same.
    assert layered.hit_many(np.array(points, dtype=dtype)[::2]).tolist() == answers[::2].tolist()
    assert layered.hit_many(np.asfortranarray(np.array(points, dtype=dtype))).tolist() == answers.tolist()


def test_hit_many_refuses_arrays_that_are_not_pairs(layered):
    np = pytest.importorskip("numpy")
    for wrong in (np.zeros((3, 3)), np.zeros(4), np.zeros((2, 2, 2))):
        with pytest.raises(ValueError):
            layered.hit_many(wrong)
    with pytest.raises(ValueError):
        layered.hit_many(np.array([[0.0, math.nan]]))
    for wrong in ([(1, 2, 3)], [1, 2], [(1,)]):
        with pytest.raises(TypeError):
            layered.hit_many(wrong)


def test_hit_many_needs_no_numpy():
    # An interpreter in which NumPy cannot be imported.
    code = ("import sys; sys.modules['numpy'] = None\n"
            "import hsp\n"
            "doc = hsp.Document.create(10, 10, '', [hsp.Hotspot('a', points=[(0,0),(5,0),(5,5),(0,5)])])\n"
            "print(doc.hit_many([(1, 1), (8, 8)]), doc.hit(1, 1).name)\n")
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == "[0, -1] a"


def test_documents_and_hotspots_say_what_they_are(layered):
    assert repr(layered) == "<hsp.Document 100x100, 5 hotspots>"
    assert repr(layered[0]) == "Hotspot('a', id=0, priority=5, enabled=True, 5 points)"
    for thing in (hsp, hsp.open, hsp.Error, hsp.Document, hsp.Document.create, hsp.Document.hit,
                  hsp.Document.hit_many, hsp.Document.save, hsp.Hotspot):
        assert thing.__doc__ and len(thing.__doc__) > 20, thing


# ---------------------------------------------------------------- against the C++ library

def random_document(rng, width, height, count):
    spots = []
    for i in range(count):
        cx, cy = rng.randrange(-20, width + 20), rng.randrange(-20, height + 20)
        n = rng.randrange(0, 30)
        pts = [(cx + rng.randrange(-60, 61), cy + rng.randrange(-60, 61)) for _ in range(n)]
        if pts and rng.random() < 0.5:
            pts.append(pts[0])
        spots.append(hsp.Hotspot(f"h{i}" if rng.random() < 0.9 else "", id=rng.randrange(-5, 5),
                                 priority=rng.choice([1, 1, 2, 3, 50, 998, 999, 1000, -1]),
                                 enabled=rng.choice([True, True, True, False, 0, 7]), points=pts))
    return hsp.Document.create(width, height, "p.bmp", spots, keep_order=True)


@pytest.mark.skipif(not REFERENCE, reason="HSP_REFERENCE names the C++ reference program")
@pytest.mark.parametrize("seed", range(12))
def test_answers_match_the_cpp_library_over_random_files(tmp_path, seed):
    rng = random.Random(seed)
    width, height = rng.randrange(1, 300), rng.randrange(1, 300)
    doc = random_document(rng, width, height, rng.randrange(0, 40))
    path = tmp_path / "random.hsp"
    doc.save(path)
    points = [(rng.randrange(-30, width + 30), rng.randrange(-30, height + 30)) for _ in range(3000)]
    # Every vertex and its neighbours: the outline cases.
    for h in doc:
        for x, y in h.points:
            points += [(x, y), (x + 1, y), (x, y - 1)]
    run = subprocess.run([REFERENCE, str(path)], input="".join(f"{x} {y}\n" for x, y in points),
                         capture_output=True, text=True, check=True)
    lines = run.stdout.splitlines()
    read = hsp.open(path)
    assert lines[0] == f"{width} {height} {len(read)}"
    for h, line in zip(read, lines[1:1 + len(read)]):
        name, id_, priority, enabled, *pts = line.split(" ")
        assert (bytes.fromhex(name) if name != "-" else b"") == h.name.encode()
        assert (int(id_), int(priority), int(enabled) != 0) == (h.id, h.priority, h.enabled)
        assert [tuple(map(int, p.split(","))) for p in pts] == h.points
    expected = [tuple(map(int, line.split())) for line in lines[1 + len(read):]]
    assert len(expected) == len(points)
    ignored = [e[0] for e in expected]
    counted = [e[1] for e in expected]
    assert read.hit_many(points) == ignored
    assert read.hit_many(points, count_disabled=True) == counted
    assert [read.index_at(x, y) for x, y in points] == ignored
    try:
        import numpy as np
    except ImportError:
        return
    assert read.hit_many(np.array(points, dtype=np.int32)).tolist() == ignored
    assert read.hit_many(np.array(points, dtype=np.float64) + 0.25).tolist() == ignored
