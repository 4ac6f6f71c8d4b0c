/*
 * Runs the hsp command-line tool as a child process and checks its exit status, standard output
 * and standard error against tables of expected text. Each data-driven slot (commands,
 * conventions, json, transform) builds rows whose paths use {fx} and {tmp}; the matching slot
 * fetches a row, calls run, and compares after fill has put the fixtures folder and the scratch
 * folder in place of both placeholders, in the arguments and in the expected text alike. The
 * scratch folder dir_ is shared by every slot, so initTestCase must run first to place the sparse
 * files and the FIFO there. Several slots chain runs, such as export then import, or import to a
 * file and to standard output, and compare the bytes each writes. Many rows also require that
 * {tmp}/never.hsp is never created, so a refused import must leave no output file behind.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The hsp program run as a user runs it: exit statuses, standard output and error messages.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Text with {fx} standing for the fixtures folder and {tmp} for a scratch folder.
    QString fill(QString text) const {
        // replace edits the by-value copy in place and replaces every occurrence, so
        // fill("{tmp}/none.hsp") becomes the scratch folder's path followed by /none.hsp. Expected
        // messages pass through here too, which is why a table can write the path once and match
        // what hsp prints.
        return text.replace("{fx}", HSE_FIXTURES_DIR).replace("{tmp}", dir_.path());
    }
    // Fills each argument so hsp receives real paths, with the same substitution that the expected
    // output later receives.
    QStringList expand(const QStringList& args) const {
        QStringList out;
        for (const QString& a : args)
            out << fill(a);
        return out;
    }

    // Result of one hsp run, taken after the process has exited.
    struct Run {
        // The exit code when hsp exited normally, or -1 when it crashed or was killed, so a crash
        // never matches an expected status of 0, 1 or 2.
        int status;
        QString out, err;
        // Kept undecoded because decoding as UTF-8 turns bytes that are not valid UTF-8 into
        // replacement characters; the binary .hsp comparisons and the JSON line parsing use this
        // copy.
        QByteArray bytes;  // standard output as written
    };
    // Runs hsp with input on its standard input, or the file inputFile there when one is named.
    Run run(const QStringList& args, const QByteArray& input = {},
            const QString& inputFile = {}) const {
        // A fresh process for each call, started without a shell, so each argument reaches hsp as
        // one word even when it holds a newline or a dash.
        QProcess p;
        // The input file has to be set before start; the input bytes are then ignored and nothing
        // is written to the process.
        if (!inputFile.isEmpty())
            p.setStandardInputFile(fill(inputFile));
        p.start(HSP_TOOL, expand(args));
        // Otherwise the bytes are written and the write channel closed so hsp sees end of input;
        // without the close, a command reading standard input would wait until the timeout. Empty
        // input gives hsp an empty standard input at once.
        if (inputFile.isEmpty()) {
            p.write(input);
            p.closeWriteChannel();
        }
        // Sixty seconds per run; qFatal stops the whole test program instead of carrying on with a
        // hung child.
        if (!p.waitForFinished(60000))
            qFatal("hsp did not finish");
        // Read once and decoded from this copy, since a second readAllStandardOutput would return
        // nothing.
        const QByteArray bytes = p.readAllStandardOutput();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(bytes), QString::fromUtf8(p.readAllStandardError()), bytes};
    }

    // Gives an empty array for a file that is missing or unreadable, so comparing with a file that
    // was never written fails as a mismatch.
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        // Every {tmp} path depends on this folder, so nothing can run without it.
        QVERIFY(dir_.isValid());
        // Files of 4 GiB that take no room: imports refuse them, info reads only what a
        // hotspot file can use of them.
        for (const char* name : {"sparse.json", "sparse.hsp"}) {
            // One sparse file for each use: the .json one for imports, the .hsp one for info.
            QFile sparse(dir_.filePath(name));
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            // resize extends the file to qint64(4) << 30 = 4294967296 bytes without writing any
            // data, which the file system can store as a hole; the import rows expect exactly this
            // size in their message.
            QVERIFY(sparse.resize(qint64(4) << 30));
        }
        // {tmp}/fifo is made once and nothing in the test ever opens it for reading, which the row
        // exporting to a FIFO nobody reads relies on; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(dir_.filePath("fifo")).constData(), 0600), 0);
    }

    void commands_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // the whole of standard output, or "*" for any
        QTest::addColumn<QString>("err");  // standard error
        // The well-formed fixture most rows use: one enabled triangle hotspot A, ID 0, over a 50 x
        // 50 area, which validate reports as sound.
        const QString sound = "{fx}/hsp/tail-after-records.hsp";
        // Appended only to errors about how hsp was called; errors about a file's content or a
        // missing file end without it.
        const QString usage = "\nTry 'hsp --help' for more information.\n";

        // HSP_VERSION is joined to the neighbouring string literals at compile time, so the
        // version line must match it character for character.
        QTest::newRow("version") << QStringList{"--version"} << QByteArray() << 0
                                 << "hsp " HSP_VERSION "\n"
                                 << "";
        // The help text itself is not pinned: only status 0 and an empty standard error are
        // checked.
        QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0 << "*"
                              << "";
        // Status 2 marks usage errors, and such a message goes to standard error with nothing on
        // standard output.
        QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << ""
                                    << "hsp: no command given" + usage;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << QByteArray() << 2 << ""
                                         << "hsp: unknown command 'frobnicate'" + usage;
        QTest::newRow("unknown option") << QStringList{"--colour"} << QByteArray() << 2 << ""
                                        << "hsp: unknown option '--colour'" + usage;
        // An option that belongs to another command is refused, not ignored, and the message names
        // the command that was called.
        QTest::newRow("option of another command")
            << QStringList{"info", "--to=json", sound} << QByteArray() << 2 << ""
            << "hsp: info: option '--to=json' does not apply here" + usage;

        // Without -p the last column is the point count: 4 for the triangle, whose first point is
        // repeated to close it.
        QTest::newRow("info") << QStringList{"info", sound} << QByteArray() << 0
                              << "area: 50 x 50\nimage: \nhotspots: 1\n"
                                 "name\tid\tpriority\tenabled\tpoints\nA\t0\t1\tyes\t4\n"
                              << "";
        // The list's mid(1) drops its first element and leaves {"info", "-p"}, after which the
        // file is appended, so the option comes before the file here; -p lists each point as X,Y
        // with spaces between.
        QTest::newRow("info with points, option after the file")
            << QStringList{sound, "info", "-p"}.mid(1) + QStringList{sound} << QByteArray() << 0
            << "area: 50 x 50\nimage: \nhotspots: 1\n"
               "name\tid\tpriority\tenabled\tpoints\nA\t0\t1\tyes\t10,10 40,10 25,40 10,10\n"
            << "";
        // A file that cannot be read exits with 2, and the message names the path as it was given.
        QTest::newRow("info of a missing file")
            << QStringList{"info", "{tmp}/none.hsp"} << QByteArray() << 2 << ""
            << "hsp: {tmp}/none.hsp: file not found (error 53)\n";
        QTest::newRow("info without a file") << QStringList{"info"} << QByteArray() << 2 << ""
                                             << "hsp: info: expected one FILE" + usage;

        // One line per sound file on standard output, in argument order, and status 0 when every
        // file is sound.
        QTest::newRow("validate sound files")
            << QStringList{"validate", sound, "{fx}/hsp/foreign-signature.hsp"} << QByteArray() << 0
            << sound + ": sound, 1 hotspot\n{fx}/hsp/foreign-signature.hsp: sound, 1 hotspot\n"
            << "";
        // Damaged but readable files give status 1: the sound file's line still goes to standard
        // output and each damaged file gets a line on standard error giving the byte and the field
        // where reading failed.
        QTest::newRow("validate a damaged file among sound ones")
            << QStringList{"validate", sound, "{fx}/hsp/points-200.hsp", "{fx}/hsp/empty.hsp"}
            << QByteArray() << 1 << sound + ": sound, 1 hotspot\n"
            << "hsp: {fx}/hsp/points-200.hsp: byte 365, NumPoints of record 2: the point count "
               "is 200, outside 0..101 (error 9)\n"
               "hsp: {fx}/hsp/empty.hsp: byte 0, signature: the file ends inside this field "
               "(error 62)\n";
        // A folder named as a file is an access error with status 2, not a damaged file.
        QTest::newRow("validate a folder")
            << QStringList{"validate", "{fx}"} << QByteArray() << 2 << ""
            << "hsp: {fx}: path/file access error (error 75)\n";
        QTest::newRow("validate nothing") << QStringList{"validate"} << QByteArray() << 2 << ""
                                          << "hsp: validate: expected at least one FILE" + usage;

        // A hit prints the hotspot's index, its ID and its name, separated by tabs.
        QTest::newRow("hit inside")
            << QStringList{"hit", sound, "25", "20"} << QByteArray() << 0 << "0\t0\tA\n"
            << "";
        // 10.4 is rounded to 10, and the point (10, 10), the triangle's first corner, counts as
        // inside.
        QTest::newRow("hit on the outline, rounded")
            << QStringList{"hit", sound, "10.4", "10"} << QByteArray() << 0 << "0\t0\tA\n"
            << "";
        // "--" ends the options so that -5 is read as X; (-5, 3) hits nothing, prints -1, and
        // exits 1.
        QTest::newRow("hit nothing")
            << QStringList{"hit", sound, "--", "-5", "3"} << QByteArray() << 1 << "-1\n"
            << "";
        // With "-" each line of standard input holds one X Y pair, separated by a space, a comma
        // or a tab, with leading blanks and a CRLF ending accepted; the miss at (0, 0) turns the
        // status into 1.
        QTest::newRow("hit a stream")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n0,0\n  30\t15\r\n") << 1
            << "0\t0\tA\n-1\n0\t0\tA\n"
            << "";
        // The bad second line is reported with its line number and skipped, and the third line is
        // still answered; the bad line makes the status 2.
        QTest::newRow("hit a stream with a bad line")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n1 2 3\n25 20\n") << 2
            << "0\t0\tA\n0\t0\tA\n"
            << "hsp: -: line 2: expected \"X Y\", got \"1 2 3\"\n";
        // The message quotes both operands, not only the one that failed to parse.
        QTest::newRow("hit with a bad coordinate")
            << QStringList{"hit", sound, "x", "1"} << QByteArray() << 2 << ""
            << "hsp: hit: X and Y must be numbers, not 'x' '1'" + usage;
        // Reading a damaged file for a hit is an error with status 2 rather than a miss.
        QTest::newRow("hit a damaged file")
            << QStringList{"hit", "{fx}/hsp/negative-count.hsp", "1", "1"} << QByteArray() << 2
            << ""
            << "hsp: {fx}/hsp/negative-count.hsp: byte 7, count: the count is -1, below 0 "
               "(error 9)\n";

        // The JSON export is indented, with each hotspot written as one compact object on its own
        // line.
        QTest::newRow("export json")
            << QStringList{"export", sound, "--to", "json"} << QByteArray() << 0
            << "{\n  \"format\": \"hotspots\",\n  \"version\": 1,\n  \"width\": 50,\n"
               "  \"height\": 50,\n  \"image\": \"\",\n  \"hotspots\": [\n"
               "    {\"name\":\"A\",\"id\":0,\"priority\":1,\"enabled\":true,"
               "\"points\":[[10,10],[40,10],[25,40],[10,10]]}\n  ]\n}\n"
            << "";
        // The message lists every format that export writes.
        QTest::newRow("export without --to")
            << QStringList{"export", sound} << QByteArray() << 2 << ""
            << "hsp: export: --to FORMAT is required "
               "(html, json, svg, page, tiled, coco or labelme)" +
                   usage;
        // bmp is refused with the same list of formats, and nothing is written.
        QTest::newRow("export bmp")
            << QStringList{"export", sound, "--to=bmp"} << QByteArray() << 2 << ""
            << "hsp: export: cannot write 'bmp'; FORMAT is html, json, svg, page, tiled, coco or "
               "labelme" +
                   usage;
        // COCO output is not pinned here; only success and an empty standard error are checked.
        QTest::newRow("export coco")
            << QStringList{"export", sound, "--to", "coco"} << QByteArray() << 0 << "*"
            << "";
        // A missing option argument is reported by the option parser, without the command's name
        // in front.
        QTest::newRow("export --to without its argument")
            << QStringList{"export", sound, "--to"} << QByteArray() << 2 << ""
            << "hsp: option '--to' needs an argument" + usage;

        // The JSON parser's error, with its line and column, is passed on; the never.hsp check in
        // commands proves that no file was written.
        QTest::newRow("import a broken labelme file")
            << QStringList{"import", "{fx}/labelme/broken.json", "--from", "labelme",
                           "-o",     "{tmp}/never.hsp"}
            << QByteArray() << 2 << ""
            << "hsp: {fx}/labelme/broken.json: parse error at line 4, column 71: syntax error "
               "while parsing object - unexpected string literal; expected '}'\n";
        // The second coordinate pair, (70000, 0), exceeds what a 16-bit coordinate holds, so the
        // whole import is refused and the message names the line, the area and the point.
        QTest::newRow("import html from standard input, refused")
            << QStringList{"import", "-", "-f", "html", "-o", "{tmp}/never.hsp"}
            << QByteArray("<map>\n<area shape=poly coords='0,0,70000,0,5,5'>") << 2 << ""
            << "hsp: -: line 2, <area> 1, point 2: (70000, 0) lies outside the 16-bit range "
               "-32768..32767 a file holds\n";
        // Import always needs -o, even when -o - would send the file to standard output.
        QTest::newRow("import without -o")
            << QStringList{"import", "{fx}/labelme/polygons.json", "--from", "labelme"}
            << QByteArray() << 2 << ""
            << "hsp: import: -o FILE.hsp is required" + usage;
        // svg can only be exported, so import lists the formats it can read.
        QTest::newRow("import svg")
            << QStringList{"import", "x.svg", "--from", "svg", "-o", "y"} << QByteArray() << 2 << ""
            << "hsp: import: cannot read 'svg'; FORMAT is html, json, labelme or "
               "tiled" +
                   usage;
        // Polygons of more points than a hotspot holds: refused unless --simplify is given.
        QTest::newRow("import a page with long polygons")
            << QStringList{"import",         "{fx}/html/long-polygons.html", "--from", "html", "-o",
                           "{tmp}/never.hsp"}
            << QByteArray() << 2 << ""
            << "hsp: {fx}/html/long-polygons.html: line 7, <area> 1: 340 points are more than "
               "the 101 a record holds\n";
        // With --simplify the import succeeds with status 0; standard output stays empty because
        // the file goes to -o, and a summary of what was simplified goes to standard error.
        QTest::newRow("import a page with long polygons, simplifying")
            << QStringList{"import", "{fx}/html/long-polygons.html", "--from", "html", "--simplify",
                           "-o",     "{tmp}/long-page.hsp"}
            << QByteArray() << 0 << ""
            << "hsp: {fx}/html/long-polygons.html: simplified 3 polygons of up to 340 points to "
               "100 points, within 0.5 px\n";
        // JSON polygons can hold up to 101 points, which includes the closing point.
        QTest::newRow("import json with a long polygon")
            << QStringList{"import", "{fx}/json/long-polygon.json", "--from=json", "-o",
                           "{tmp}/never.hsp"}
            << QByteArray() << 2 << ""
            << "hsp: {fx}/json/long-polygon.json: /hotspots/0/points: 340 points are more than "
               "the 101 a record holds\n";
        // --simp is taken as an abbreviation of --simplify and works before the file operand as
        // well as after it.
        QTest::newRow("import json with a long polygon, simplifying, abbreviated")
            << QStringList{"import",      "--simp", "{fx}/json/long-polygon.json",
                           "--from=json", "-o",     "{tmp}/long-json.hsp"}
            << QByteArray() << 0 << ""
            << "hsp: {fx}/json/long-polygon.json: simplified 1 polygon of 340 points to 100 "
               "points, within 0.6 px\n";
        // readFile runs while the table is built, so the fixture reaches hsp through standard
        // input and messages name it "-". labelme's limit is 100 points because a closing copy of
        // the first point is added when the record is written.
        QTest::newRow("import labelme with a long polygon from standard input")
            << QStringList{"import", "-", "--from", "labelme", "-o", "{tmp}/never.hsp"}
            << readFile(HSE_FIXTURES_DIR "/labelme/long-polygon.json") << 2 << ""
            << "hsp: -: /shapes/0: 340 points are more than the 100 a record holds with its "
               "closing copy of the first\n";
        // The summary names "-" as the source, like the refusal above.
        QTest::newRow("import labelme with a long polygon from standard input, simplifying")
            << QStringList{"import",
                           "-",
                           "--from",
                           "labelme",
                           "--simplify",
                           "-o",
                           "{tmp}/long-labelme.hsp"}
            << readFile(HSE_FIXTURES_DIR "/labelme/long-polygon.json") << 0 << ""
            << "hsp: -: simplified 1 polygon of 340 points to 100 points, within 0.5 px\n";
        // --simplify reduces only point counts; a coordinate outside the 16-bit range is refused
        // exactly as without it.
        QTest::newRow("simplifying keeps other refusals")
            << QStringList{"import", "-", "-f", "html", "--simplify", "-o", "{tmp}/never.hsp"}
            << QByteArray("<map>\n<area shape=poly coords='0,0,70000,0,5,5'>") << 2 << ""
            << "hsp: -: line 2, <area> 1, point 2: (70000, 0) lies outside the 16-bit range "
               "-32768..32767 a file holds\n";
        // When no polygon needs simplifying the import says nothing at all.
        QTest::newRow("simplify a file that needs none, silently")
            << QStringList{"import",
                           "{fx}/labelme/polygons.json",
                           "--from",
                           "labelme",
                           "--simplify",
                           "-o",
                           "{tmp}/polygons.hsp"}
            << QByteArray() << 0 << ""
            << "";
        // --simplify applies only to import; export refuses it as a usage error.
        QTest::newRow("--simplify of another command")
            << QStringList{"export", sound, "--to=json", "--simplify"} << QByteArray() << 2 << ""
            << "hsp: export: option '--simplify' does not apply here" + usage;
        // Tiled errors name the polygon by its path in the map's JSON, here the first object of
        // the third layer.
        QTest::newRow("import a Tiled map with a long polygon")
            << QStringList{"import", "{fx}/tiled/long-polygon.json", "--from=tiled", "-o",
                           "{tmp}/never.hsp"}
            << QByteArray() << 2 << ""
            << "hsp: {fx}/tiled/long-polygon.json: /layers/2/objects/0/polygon: 339 points are "
               "more than the 101 a record holds\n";
        // Warnings about skipped parts come before the summary, and neither changes the success
        // status.
        QTest::newRow("import a Tiled map with a long polygon, simplifying")
            << QStringList{"import", "{fx}/tiled/long-polygon.json", "--from=tiled", "--simplify",
                           "-o",     "{tmp}/long-tiled.hsp"}
            << QByteArray() << 0 << ""
            << "hsp: {fx}/tiled/long-polygon.json: warning: skipped the tile layer \"Ground\"\n"
               "hsp: {fx}/tiled/long-polygon.json: simplified 1 polygon of 339 points to 100 "
               "points, within 0.6 px\n";
        // Each part of the map that cannot become a hotspot is named with its kind, name, object
        // number and layer on its own warning line, and the import still exits 0.
        QTest::newRow("import a Tiled map, naming what it skips")
            << QStringList{"import", "{fx}/tiled/foreign.json", "--from=tiled", "-o",
                           "{tmp}/foreign.hsp"}
            << QByteArray() << 0 << ""
            << "hsp: {fx}/tiled/foreign.json: warning: skipped the tile layer \"Ground\"\n"
               "hsp: {fx}/tiled/foreign.json: warning: ignored the property \"id\" of \"Table\" "
               "(object 1) in the layer \"Things\": not a whole number in -32768..32767\n"
               "hsp: {fx}/tiled/foreign.json: warning: skipped the point \"Spawn\" (object 3) "
               "in the layer \"Things\"\n"
               "hsp: {fx}/tiled/foreign.json: warning: skipped the polyline \"Path\" (object 4) "
               "in the layer \"Things\"\n"
               "hsp: {fx}/tiled/foreign.json: warning: skipped the text \"Sign\" (object 5) in "
               "the layer \"Things\"\n"
               "hsp: {fx}/tiled/foreign.json: warning: skipped the tile object \"Crate\" "
               "(object 6) in the layer \"Things\"\n"
               "hsp: {fx}/tiled/foreign.json: warning: skipped the image layer \"Overlay\": the "
               "picture is the first image layer's\n";
        // A missing output folder is reported against the output path, with status 2.
        QTest::newRow("import into a missing folder")
            << QStringList{"import", "{fx}/labelme/polygons.json", "--from", "labelme",
                           "-o",     "{tmp}/no/such/folder/x.hsp"}
            << QByteArray() << 2 << ""
            << "hsp: {tmp}/no/such/folder/x.hsp: path not found (error 76)\n";
    }
    // Error output is compared before the status, so a failing row reports hsp's own message
    // first.
    void commands() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = run(args, input);
        QCOMPARE(r.err, fill(err));
        // A row whose out is "*" skips this comparison, for outputs whose full text is not pinned.
        if (out != "*")
            QCOMPARE(r.out, fill(out));
        QCOMPARE(r.status, status);
        // Checked after every row, whether or not the row named never.hsp; since dir_ is shared, a
        // stray file would also fail the rows that follow.
        QVERIFY(!QFile::exists(dir_.filePath("never.hsp")));
    }

    // What scripts expect of a Unix tool: - for standard input and output, help for each
    // command, negative numbers as operands, grep's exit statuses, a stream that goes on past
    // bad lines, one record a line whatever a name holds, and inputs of any size or kind read
    // within bounds. A row's out is the whole of standard output, "*" for any, or "^" and
    // the text it starts with.
    void conventions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("inputFile");  // standard input from this file instead
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString sound = "{fx}/hsp/tail-after-records.hsp";
        // A fixture whose hotspot ID 7, named West, lies at negative coordinates.
        const QString west = "{fx}/hsp/negative-area.hsp";
        // A fixture whose hotspot name holds a newline and tabs.
        const QString forged = "{fx}/hsp/name-with-newline.hsp";
        // A fixture whose names and image path hold control characters and a backslash.
        const QString controls = "{fx}/hsp/control-names.hsp";
        const QString usage = "\nTry 'hsp --help' for more information.\n";
        // Same text that info prints for the sound fixture in the commands table.
        const QString soundInfo =
            "area: 50 x 50\nimage: \nhotspots: 1\nname\tid\tpriority\tenabled\tpoints\n"
            "A\t0\t1\tyes\t4\n";
        // A file of zero bytes holds no hotspots and an image path of 256 NUL characters.
        const QString emptyInfo = "area: 0 x 0\nimage: " + QString("\\x00").repeated(256) +
                                  "\nhotspots: 0\nname\tid\tpriority\tenabled\tpoints\n";
        // The message for {tmp}/none.hsp, which no row creates.
        const QString notRead = "hsp: {tmp}/none.hsp: file not found (error 53)\n";

        // inputFile makes the sound fixture hsp's standard input, and "-" tells info to read it
        // from there.
        QTest::newRow("info of standard input")
            << QStringList{"info", "-"} << QByteArray() << sound << 0 << soundInfo << "";
        // A file read from standard input is named "-" in the report.
        QTest::newRow("validate standard input")
            << QStringList{"validate", "-"} << QByteArray() << sound << 0 << "-: sound, 1 hotspot\n"
            << "";
        // Four bytes are too few for the signature, so reading fails at byte 0 and status is 1, as
        // for any damaged file.
        QTest::newRow("validate a damaged standard input")
            << QStringList{"validate", "-"} << QByteArray("IQVH") << QString() << 1 << ""
            << "hsp: -: byte 0, signature: the file ends inside this field (error 62)\n";
        // Standard input can only be consumed once, so naming "-" twice is a usage error.
        QTest::newRow("validate standard input twice")
            << QStringList{"validate", "-", "-"} << QByteArray() << QString() << 2 << ""
            << "hsp: validate: standard input (-) can be read only once" + usage;
        // The file comes from standard input while the coordinates come from the operands.
        QTest::newRow("hit in standard input")
            << QStringList{"hit", "-", "25", "20"} << QByteArray() << sound << 0 << "0\t0\tA\n"
            << "";
        // Both the file and the coordinate stream would need standard input, so the pairing is
        // refused.
        QTest::newRow("hit with the file and the points both on standard input")
            << QStringList{"hit", "-", "-"} << QByteArray() << QString() << 2 << ""
            << "hsp: hit: FILE and the coordinates cannot both come from standard input" + usage;
        // -o - sends the SVG to standard output; "^" checks only how the output starts.
        QTest::newRow("export standard input to standard output")
            << QStringList{"export", "-", "--to=svg", "-o", "-"} << QByteArray() << sound << 0
            << "^<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg"
            << "";

        QTest::newRow("command --help") << QStringList{"info", "--help"} << QByteArray()
                                        << QString() << 0 << "^Usage: hsp info [-p] [--json] FILE\n"
                                        << "";
        // -h takes precedence over the unknown option and the extra operands: help is printed with
        // status 0.
        QTest::newRow("command -h among wrong options and operands")
            << QStringList{"export", "--frobnicate", "x", "y", "-h"} << QByteArray() << QString()
            << 0 << "^Usage: hsp export FILE --to FORMAT [-o OUT]\n"
            << "";
        // After "--", --help is just an operand, so hit sees FILE plus one operand and reports a
        // missing coordinate.
        QTest::newRow("--help as an operand after --")
            << QStringList{"hit", sound, "--", "--help"} << QByteArray() << QString() << 2 << ""
            << "hsp: hit: expected FILE X Y, or FILE - to read coordinates from standard "
               "input" +
                   usage;
        // help COMMAND prints the same usage text that the command's own --help gives.
        QTest::newRow("help COMMAND") << QStringList{"help", "hit"} << QByteArray() << QString()
                                      << 0 << "^Usage: hsp hit [-d] [--json] FILE X Y\n"
                                      << "";
        QTest::newRow("help alone") << QStringList{"help"} << QByteArray() << QString() << 0
                                    << "^Usage: hsp [OPTION]... COMMAND [ARG]...\n"
                                    << "";
        // help checks the command name and fails with a usage error.
        QTest::newRow("help of an unknown command")
            << QStringList{"help", "frobnicate"} << QByteArray() << QString() << 2 << ""
            << "hsp: help: unknown command 'frobnicate'" + usage;

        // A dash followed by a digit is read as a negative number, so no "--" is needed here.
        QTest::newRow("negative coordinates") << QStringList{"hit", west, "-5", "-5"}
                                              << QByteArray() << QString() << 0 << "0\t7\tWest\n"
                                              << "";
        // -.6 counts as a number too, and -d after the operands is still taken as an option.
        QTest::newRow("negative decimal coordinates, an option after them")
            << QStringList{"hit", west, "-1.5", "-.6", "-d"} << QByteArray() << QString() << 0
            << "0\t7\tWest\n"
            << "";
        // (-5, -30) misses West, so the stream exits 1 after answering both lines.
        QTest::newRow("negative coordinates in a stream")
            << QStringList{"hit", west, "-"} << QByteArray("-5 -5\n-5,-30\n") << QString() << 1
            << "0\t7\tWest\n-1\n"
            << "";
        // A dash followed by a letter is always an option, even in an operand's place, so -x is
        // refused.
        QTest::newRow("a letter after a dash is still an option")
            << QStringList{"hit", west, "-x", "-5"} << QByteArray() << QString() << 2 << ""
            << "hsp: hit: unknown option '-x'" + usage;

        // Exit statuses follow grep: 0 when every point hits a hotspot, 1 when some point hits
        // none, 2 on any error.
        QTest::newRow("exit 0: a hotspot at every point")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n30 15\n") << QString() << 0
            << "0\t0\tA\n0\t0\tA\n"
            << "";
        QTest::newRow("exit 1: none at one point of a stream")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n49 1\n30 15\n") << QString()
            << 1 << "0\t0\tA\n-1\n0\t0\tA\n"
            << "";
        // Only X is given, so the operands are incomplete and hsp exits 2 with the usage hint.
        QTest::newRow("exit 2: a missing operand")
            << QStringList{"hit", sound, "1"} << QByteArray() << QString() << 2 << ""
            << "hsp: hit: expected FILE X Y, or FILE - to read coordinates from standard "
               "input" +
                   usage;
        // An unreadable file stops hit before any coordinate is answered.
        QTest::newRow("exit 2: a file that cannot be read")
            << QStringList{"hit", "{tmp}/none.hsp", "1", "1"} << QByteArray() << QString() << 2
            << "" << notRead;
        // The unreadable file lifts the status to 2 even though the damaged one alone would give
        // 1; the sound file is still reported, and errors come in argument order.
        QTest::newRow("exit 2: validate a file that cannot be read, besides a damaged one")
            << QStringList{"validate", sound, "{fx}/hsp/empty.hsp", "{tmp}/none.hsp"}
            << QByteArray() << QString() << 2 << sound + ": sound, 1 hotspot\n"
            << "hsp: {fx}/hsp/empty.hsp: byte 0, signature: the file ends inside this field "
               "(error 62)\n" +
                   notRead;

        QTest::newRow("a stream with blank and bad lines")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n\n \t\r\n1 2 3\n,\n25,20\n")
            << QString() << 2 << "0\t0\tA\n0\t0\tA\n"
            << "hsp: -: line 4: expected \"X Y\", got \"1 2 3\"\n"
               "hsp: -: line 5: expected \"X Y\", got \",\"\n";
        // The CRLF ending is dropped, and the escape and tab characters left in the line are
        // echoed as \x1b and \t, so the bad input cannot act on the terminal.
        QTest::newRow("a bad line is echoed escaped")
            << QStringList{"hit", sound, "-"} << QByteArray("1\x1b[2J\t2\r\n") << QString() << 2
            << ""
            << "hsp: -: line 1: expected \"X Y\", got \"1\\x1b[2J\\t2\"\n";
        // 2 + 4092 + 2 = 4096 bytes before the newline, exactly the limit, so the line is
        // answered.
        QTest::newRow("a line of 4096 bytes")
            << QStringList{"hit", sound, "-"} << QByteArray("25" + QByteArray(4092, ' ') + "20\n")
            << QString() << 0 << "0\t0\tA\n"
            << "";
        // 2 + 4093 + 2 = 4097 bytes is one too many; the line is refused, and the final "25 20" is
        // still answered without a trailing newline.
        QTest::newRow("a line of 4097 bytes, then a good one")
            << QStringList{"hit", sound, "-"}
            << QByteArray("25" + QByteArray(4093, ' ') + "20\n25 20") << QString() << 2
            << "0\t0\tA\n"
            << "hsp: -: line 1: longer than the 4096 bytes a line may hold\n";
        QTest::newRow("a line of 3 MB between good ones")
            << QStringList{"hit", sound, "-"}
            << QByteArray("25 20\n" + QByteArray(3000000, '7') + "\n25 20\n") << QString() << 2
            << "0\t0\tA\n0\t0\tA\n"
            << "hsp: -: line 2: longer than the 4096 bytes a line may hold\n";
        // 30,000 lines of 7 bytes each make 210,000 bytes, and every line has to be answered in
        // order.
        QTest::newRow("many lines, past every read")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\r\n").repeated(30000)
            << QString() << 0 << QString("0\t0\tA\n").repeated(30000) << "";
        // The explicit length 17 keeps the NUL and the bytes after it, which the plain C-string
        // constructor would stop at; the third line is never answered because reading stops.
        QTest::newRow("a NUL byte ends the stream")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n1\0 2\n25 20\n", 17)
            << QString() << 2 << "0\t0\tA\n"
            << "hsp: -: line 2: holds a NUL byte: standard input is not lines of text; "
               "reading stops\n";
        // /dev/zero never ends, so the run finishes only because the first NUL stops reading.
        QTest::newRow("/dev/zero as the stream")
            << QStringList{"hit", sound, "-"} << QByteArray() << "/dev/zero" << 2 << ""
            << "hsp: -: line 1: holds a NUL byte: standard input is not lines of text; "
               "reading stops\n";

        // The name's newline and tabs are written as \n and \t, so each answer stays one line of
        // three tab-separated fields; 15 15 misses and the status is 1.
        QTest::newRow("a name with a newline cannot forge an answer")
            << QStringList{"hit", forged, "-"} << QByteArray("5 5\n15 15\n") << QString() << 1
            << "0\t1\tx\\n7\\t99\\tforged\n-1\n"
            << "";
        // info escapes the name the same way, keeping one record per line.
        QTest::newRow("info of a name with a newline")
            << QStringList{"info", forged} << QByteArray() << QString() << 0
            << "area: 20 x 20\nimage: \nhotspots: 1\nname\tid\tpriority\tenabled\tpoints\n"
               "x\\n7\\t99\\tforged\t1\t1\tyes\t5\n"
            << "";
        // A backslash is doubled and each control byte, including both bytes of a two-byte UTF-8
        // control character, is written as \xNN, so escaped text cannot be mistaken for a real
        // escape.
        QTest::newRow("info of names and an image path with control characters")
            << QStringList{"info", controls} << QByteArray() << QString() << 0
            << "area: 50 x 50\nimage: pic\\x1b[31m.png\nhotspots: 3\n"
               "name\tid\tpriority\tenabled\tpoints\n"
               "back\\\\slash\t0\t1\tyes\t4\ntab\\there\\r\\n\t1\t1\tyes\t4\n"
               "esc\\x1b[2J del\\x7f c1\\xc2\\x9b \\x01\t2\t1\tyes\t4\n"
            << "";
        // The path in the error message keeps its real newline; only output records are escaped.
        QTest::newRow("validate a file name with a newline")
            << QStringList{"validate", "{tmp}/a\nb.hsp"} << QByteArray() << QString() << 2 << ""
            << "hsp: {tmp}/a\nb.hsp: file not found (error 53)\n";

        // The 4 GiB sparse file is all zero bytes, which info reports as an empty hotspot file
        // with an image path of NUL characters, with status 0.
        QTest::newRow("info of a 4 GiB file") << QStringList{"info", "{tmp}/sparse.hsp"}
                                              << QByteArray() << QString() << 0 << emptyInfo << "";
        // The same file on standard input gives the same report, so info stops reading after what
        // it needs there too.
        QTest::newRow("info of 4 GiB of standard input")
            << QStringList{"info", "-"} << QByteArray() << "{tmp}/sparse.hsp" << 0 << emptyInfo
            << "";
        // A named file's size is checked before it is read: 4294967296 exceeds 67108864 bytes,
        // which is 64 × 1048576.
        QTest::newRow("import of a 4 GiB file")
            << QStringList{"import", "{tmp}/sparse.json", "--from=json", "-o", "{tmp}/never.hsp"}
            << QByteArray() << QString() << 2 << ""
            << "hsp: {tmp}/sparse.json: the file holds 4294967296 bytes, more than the "
               "67108864 bytes (64 MiB) an import reads\n";
        // Standard input has no size to check in advance, so the message says only that it holds
        // more than the limit.
        QTest::newRow("import of 4 GiB of standard input")
            << QStringList{"import", "-", "--from=json", "-o", "{tmp}/never.hsp"} << QByteArray()
            << "{tmp}/sparse.json" << 2 << ""
            << "hsp: -: standard input holds more than the 67108864 bytes (64 MiB) an import "
               "reads\n";
        // Import refuses a named input that is not a regular file before opening it.
        QTest::newRow("import from a FIFO")
            << QStringList{"import", "{tmp}/fifo", "--from=json", "-o", "{tmp}/never.hsp"}
            << QByteArray() << QString() << 2 << ""
            << "hsp: {tmp}/fifo: not a regular file\n";
        // Export fails with a message rather than waiting for a FIFO that nobody reads.
        QTest::newRow("export to a FIFO nobody reads")
            << QStringList{"export", sound, "--to=json", "-o", "{tmp}/fifo"} << QByteArray()
            << QString() << 2 << ""
            << "hsp: {tmp}/fifo: cannot be written: no program is reading this FIFO\n";
        // Writing an import to the FIFO fails with a device error and status 2.
        QTest::newRow("import to a FIFO") << QStringList{"import", "{fx}/labelme/polygons.json",
                                                         "--from=labelme", "-o", "{tmp}/fifo"}
                                          << QByteArray() << QString() << 2 << ""
                                          << "hsp: {tmp}/fifo: device unavailable (error 68)\n";
    }
    void conventions() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, inputFile);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = run(args, input, inputFile);
        QCOMPARE(r.err, fill(err));
        // "^" means the output has to start with the filled text; the failure message shows the
        // first 200 characters of what hsp actually printed.
        if (out.startsWith('^'))
            QVERIFY2(r.out.startsWith(fill(out.mid(1))), qPrintable(r.out.left(200)));
        else if (out != "*")
            QCOMPARE(r.out, fill(out));
        QCOMPARE(r.status, status);
        QVERIFY(!QFile::exists(dir_.filePath("never.hsp")));
    }

    // --json gives one JSON document per command (per line for a stream), read back here by a
    // JSON parser and compared value for value.
    void json_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("documents");  // what each line of output holds
        const QString sound = "{fx}/hsp/tail-after-records.hsp";
        // The sound fixture's points, closed by repeating the first point.
        const QString triangle = "[[10,10],[40,10],[25,40],[10,10]]";

        // The "file" field is the path as given, so fill has to expand {fx} in the expected
        // document for the two to match.
        QTest::newRow("info") << QStringList{"info", "--json", sound} << QByteArray() << 0
                              << QStringList{
                                     "{\"file\":\"{fx}/hsp/tail-after-records.hsp\",\"width\":50,"
                                     "\"height\":50,\"image\":\"\",\"hotspots\":[{\"name\":\"A\","
                                     "\"id\":0,\"priority\":1,\"enabled\":true,\"points\":" +
                                     triangle + "}]}"};
        QTest::newRow("info of names with control characters")
            << QStringList{"info", "--json", "-p", "{fx}/hsp/control-names.hsp"} << QByteArray()
            << 0
            << QStringList{
                   "{\"file\":\"{fx}/hsp/control-names.hsp\",\"width\":50,\"height\":50,"
                   "\"image\":\"pic\\u001b[31m.png\",\"hotspots\":["
                   "{\"name\":\"back\\\\slash\",\"id\":0,\"priority\":1,\"enabled\":true,"
                   "\"points\":" +
                   triangle +
                   "},{\"name\":\"tab\\there\\r\\n\",\"id\":1,\"priority\":1,"
                   "\"enabled\":true,\"points\":" +
                   triangle +
                   "},{\"name\":\"esc\\u001b[2J del\\u007f c1\\u009b \\u0001\",\"id\":2,"
                   "\"priority\":1,\"enabled\":true,\"points\":" +
                   triangle + "}]}"};
        // One document covers every file: sound files carry count, failed ones carry error and
        // message, and offset and field appear only where reading stopped inside the file; the
        // missing file makes the status 2.
        QTest::newRow("validate")
            << QStringList{"validate", "--json", sound, "{fx}/hsp/points-200.hsp", "{tmp}/none.hsp"}
            << QByteArray() << 2
            << QStringList{
                   "{\"files\":[{\"file\":\"{fx}/hsp/tail-after-records.hsp\",\"sound\":true,"
                   "\"count\":1},{\"file\":\"{fx}/hsp/points-200.hsp\",\"sound\":false,"
                   "\"error\":9,\"message\":\"byte 365, NumPoints of record 2: the point count "
                   "is 200, outside 0..101 (error 9)\",\"offset\":365,\"field\":\"NumPoints of "
                   "record 2\"},{\"file\":\"{tmp}/none.hsp\",\"sound\":false,\"error\":53,"
                   "\"message\":\"file not found (error 53)\"}]}"};
        // A file-name byte that is not valid UTF-8 appears as U+FFFD in the "file" field, so the
        // document stays valid JSON.
        QTest::newRow("validate a file name that is not UTF-8")
            << QStringList{"validate", "--json", "{tmp}/\xff.hsp"} << QByteArray() << 2
            << QStringList{
                   "{\"files\":[{\"file\":\"{tmp}/\\ufffd.hsp\",\"sound\":false,"
                   "\"error\":53,\"message\":\"file not found (error 53)\"}]}"};
        QTest::newRow("hit") << QStringList{"hit", "--json", sound, "25", "20"} << QByteArray() << 0
                             << QStringList{
                                    "{\"x\":25,\"y\":20,\"index\":0,\"id\":0,\"name\":\"A\"}"};
        // --json is accepted after the operands; on a miss, id and name are null and the index is
        // -1.
        QTest::newRow("hit nothing")
            << QStringList{"hit", sound, "-5", "3", "--json"} << QByteArray() << 1
            << QStringList{"{\"x\":-5,\"y\":3,\"index\":-1,\"id\":null,\"name\":null}"};
        QTest::newRow("hit a stream")
            << QStringList{"hit", "--json", "{fx}/hsp/name-with-newline.hsp", "-"}
            << QByteArray("5 5\n\nfive five\n15.5 2\n") << 2
            << QStringList{
                   "{\"line\":1,\"x\":5,\"y\":5,\"index\":0,\"id\":1,"
                   "\"name\":\"x\\n7\\t99\\tforged\"}",
                   "{\"line\":3,\"error\":\"expected \\\"X Y\\\", got \\\"five five\\\"\"}",
                   "{\"line\":4,\"x\":16,\"y\":2,\"index\":-1,\"id\":null,\"name\":null}"};
    }
    void json() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QStringList, documents);
        const Run r = run(args, input);
        // The status is checked first, since a usage error would print no JSON at all.
        QCOMPARE(r.status, status);
        // Output must end with a newline; chopped(1) drops it so that split gives exactly one
        // element per line, with no empty last element.
        QVERIFY(r.bytes.endsWith('\n'));
        const QList<QByteArray> lines = r.bytes.chopped(1).split('\n');
        QCOMPARE(lines.size(), documents.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QJsonParseError error;
            // Each line is parsed on its own, so a document spread over several lines fails here.
            const QJsonDocument got = QJsonDocument::fromJson(lines[i], &error);
            QVERIFY2(error.error == QJsonParseError::NoError,
                     qPrintable(error.errorString() + ": " + lines[i]));
            // The expected text is filled, then parsed; a table entry that is not valid JSON fails
            // at the next check rather than through a confusing comparison.
            const QJsonDocument expected = QJsonDocument::fromJson(fill(documents[i]).toUtf8());
            QVERIFY2(!expected.isNull(), qPrintable(documents[i]));
            // Parsed documents compare by value, so key order and spacing in hsp's output do not
            // matter.
            QCOMPARE(got, expected);
        }
    }

    // The .hsp file an import writes to standard output is the one it writes to a file.
    void importToStandardOutput() {
        // The same labelme bytes are given to both imports through standard input.
        const QByteArray json = readFile(HSE_FIXTURES_DIR "/labelme/polygons.json");
        const Run toFile =
            run({"import", "-", "--from", "labelme", "-o", "{tmp}/polygons.hsp"}, json);
        QCOMPARE(toFile.status, 0);
        const Run toOutput = run({"import", "-", "--from", "labelme", "-o", "-"}, json);
        QCOMPARE(toOutput.err, QString());
        QCOMPARE(toOutput.status, 0);
        // Guards the comparison below, which would also pass if both sides were empty, since
        // readFile returns empty for a missing file.
        QVERIFY(!toOutput.bytes.isEmpty());
        // The bytes sent to standard output must equal the file written with -o.
        QCOMPARE(toOutput.bytes, readFile(dir_.filePath("polygons.hsp")));
    }

    // The bytes of a hotspot file are not sent to a terminal (script gives hsp one).
    void importRefusesTerminal() {
        // The script program runs hsp with a pseudo-terminal as its standard output; the slot is
        // skipped where it is not installed.
        const QString script = QStandardPaths::findExecutable("script");
        if (script.isEmpty())
            QSKIP("script (util-linux) is not installed");
        QProcess p;
        // -q keeps script quiet, -e returns the child's exit code and -c gives the command;
        // /dev/null receives the session record.
        p.start(script, {"-qec",
                         QString(HSP_TOOL) + " import " + HSE_FIXTURES_DIR +
                             "/labelme/polygons.json --from labelme -o -",
                         "/dev/null"});
        // Closing the write channel gives script end of input, so it does not wait for keyboard
        // input.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        // Through -e, this is hsp's own exit status of 2.
        QCOMPARE(p.exitCode(), 2);
        // hsp's standard error also goes to the terminal, which script copies to its standard
        // output, so the refusal is read here.
        const QByteArray shown = p.readAllStandardOutput();
        QVERIFY2(shown.startsWith("hsp: import: -o - would write a hotspot file to the terminal; "
                                  "redirect standard output"),
                 shown.constData());
    }

    // A FIFO that a program holds open for reading takes the export.
    void exportToFifoBeingRead() {
        // A FIFO of its own, so {tmp}/fifo stays without a reader for the conventions rows.
        const QByteArray fifo = QFile::encodeName(dir_.filePath("read-fifo"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // O_NONBLOCK lets the open return at once with no writer present; holding this descriptor
        // open is what gives hsp a reader.
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // Nothing reads until hsp has exited, so the whole SVG must fit in what the FIFO holds at
        // once.
        const Run exported = run(
            {"export", "{fx}/hsp/tail-after-records.hsp", "--to", "svg", "-o", "{tmp}/read-fifo"});
        // 1 << 16 = 65536 bytes, read in a single call.
        QByteArray got(1 << 16, '\0');
        // A single non-blocking read; n is -1 when nothing was written.
        const ssize_t n = ::read(reader, got.data(), got.size());
        ::close(reader);
        QCOMPARE(exported.err, QString());
        QCOMPARE(exported.status, 0);
        QVERIFY(n > 0);
        // Keeps only the bytes actually read.
        got.truncate(n);
        // What reached the FIFO must equal the same export sent to standard output.
        QCOMPARE(got, run({"export", "{fx}/hsp/tail-after-records.hsp", "--to", "svg"}).bytes);
    }

    // A file imported and exported again is the same, through the real program.
    void importThenExport() {
        const Run exported =
            run({"export", "{fx}/hsp/tail-after-records.hsp", "--to=json", "-o", "{tmp}/a.json"});
        QCOMPARE(exported.status, 0);
        // --output=FILE is the long, one-word form of -o FILE.
        const Run imported = run({"import", "{tmp}/a.json", "--from=json", "--output={tmp}/a.hsp"});
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.status, 0);
        // The fixture is compared with the file rebuilt from JSON.
        QFile original(HSE_FIXTURES_DIR "/hsp/tail-after-records.hsp"),
            back(dir_.filePath("a.hsp"));
        QVERIFY(original.open(QIODevice::ReadOnly) && back.open(QIODevice::ReadOnly));
        const QByteArray expected = original.readAll().left(327);  // the fixture's tail is not read
        QCOMPARE(back.readAll(), expected);
        // And through a Tiled map and a labelme file.
        for (const QString format : {"tiled", "labelme"}) {
            QCOMPARE(run({"export", "{tmp}/a.hsp", "--to", format, "-o", "{tmp}/a.out"}).status, 0);
            const Run back = run({"import", "{tmp}/a.out", "--from", format, "-o", "{tmp}/b.hsp"});
            QCOMPARE(back.err, QString());
            QCOMPARE(back.status, 0);
            QCOMPARE(readFile(dir_.filePath("b.hsp")), expected);
        }
        // Shapes sharing one label are imported into records whose names and IDs the info listing
        // below pins exactly.
        const Run labelme = run({"import", "{fx}/labelme/repeated-labels.json", "--from", "labelme",
                                 "-o", "{tmp}/trees.hsp"});
        QCOMPARE(labelme.status, 0);
        const Run info = run({"info", "{tmp}/trees.hsp"});
        QCOMPARE(info.out,
                 "area: 80 x 20\nimage: park.jpg\nhotspots: 4\n"
                 "name\tid\tpriority\tenabled\tpoints\n"
                 "tree\t0\t1\tyes\t4\ntree 2\t2\t1\tyes\t4\ntree 3\t1\t1\tyes\t4\n"
                 "tree 4\t3\t1\tyes\t5\n");
    }

    // What --simplify writes: each long polygon within a hotspot's points (closed where the
    // page closed it), the same file to standard output, and a file that the next import reads
    // as it is.
    void importSimplifyingWritesWhatItSays() {
        // The same summary is expected from the import to a file and from the import to standard
        // output.
        const QString said =
            "hsp: {fx}/html/long-polygons.html: simplified 3 polygons of up to "
            "340 points to 100 points, within 0.5 px\n";
        const Run imported = run({"import", "{fx}/html/long-polygons.html", "--from=html",
                                  "--simplify", "-o", "{tmp}/plan.hsp"});
        QCOMPARE(imported.err, fill(said));
        QCOMPARE(imported.status, 0);
        // Field, which the page closed, keeps 101 points and the others 100, while Gate, short
        // already, keeps its 5; names, IDs and priorities pass through unchanged.
        QCOMPARE(run({"info", "{tmp}/plan.hsp"}).out,
                 "area: 400 x 300\nimage: plan.png\nhotspots: 4\n"
                 "name\tid\tpriority\tenabled\tpoints\n"
                 "Field\t1\t2\tyes\t101\nGate\t3\t4\tyes\t5\nLake\t0\t1\tyes\t100\n"
                 "Wood\t2\t3\tyes\t100\n");
        // Kept for comparison with the standard-output import and the re-import.
        const QByteArray written = readFile(dir_.filePath("plan.hsp"));
        const Run toOutput =
            run({"import", "{fx}/html/long-polygons.html", "--from=html", "--simplify", "-o", "-"});
        QCOMPARE(toOutput.err, fill(said));
        // Simplifying to standard output writes the same bytes as simplifying to a file.
        QCOMPARE(toOutput.bytes, written);

        // The simplified file, exported to JSON and imported without --simplify, has to give the
        // same bytes and print no message.
        QCOMPARE(run({"export", "{tmp}/plan.hsp", "--to=json", "-o", "{tmp}/plan.json"}).status, 0);
        const Run again =
            run({"import", "{tmp}/plan.json", "--from=json", "-o", "{tmp}/again.hsp"});
        QCOMPARE(again.err, QString());
        QCOMPARE(again.status, 0);
        QCOMPARE(readFile(dir_.filePath("again.hsp")), written);
    }

    // transform refits a file to artwork of another size: the area and the points scale about
    // the origin, then move, rounded once and clamped into the new area. Here on the triangle
    // (10,10) (40,10) (25,40) over 50 x 50.
    void transform_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("area");    // "W x H" after it
        QTest::addColumn<QString>("points");  // or the message on standard error
        // Every coordinate doubles: 10→20, 40→80, 25→50, and the area 50 becomes 100.
        QTest::newRow("scale up") << QStringList{"--scale", "2"} << 0 << "100 x 100"
                                  << "20,20 80,20 50,80 20,20";
        // 25 × 0.3 = 7.5 rounds to 8, 10 × 0.3 = 3, 40 × 0.3 = 12, and the area 50 × 0.3 = 15.
        QTest::newRow("scale down, halves away from zero")
            << QStringList{"--scale=0.3"} << 0 << "15 x 15"
            << "3,3 12,3 8,12 3,3";
        // X scales by 2 and Y by 0.5: Y 10→5 and 40→20, and the area becomes 100 x 25.
        QTest::newRow("non-uniform") << QStringList{"--scale", "2,0.5"} << 0 << "100 x 25"
                                     << "20,5 80,5 50,20 20,5";
        // X 10+30 = 40 stays, 70 and 55 are clamped to 49, the last column inside a width of 50; Y
        // 10−15 = −5 is clamped to 0 and 40−15 = 25. The area does not change.
        QTest::newRow("offset past the edge is clamped")
            << QStringList{"--offset", "30,-15"} << 0 << "50 x 50"
            << "40,0 49,0 49,25 40,0";
        // The scale applies before the offset whatever the option order: 10 × 1.5 + 2.5 = 17.5 →
        // 18, 40 × 1.5 + 2.5 = 62.5 → 63. Rounding after each step would instead give 37.5 → 38,
        // then 40.5 → 41 for the third corner, not the 40 expected.
        QTest::newRow("scale, then offset, rounded once")
            << QStringList{"--offset=2.5,0", "--scale", "1.5"} << 0 << "75 x 75"
            << "18,15 63,15 40,60 18,15";
        // 50 × 1000 = 50000 is capped at a width of 32767, so 40 × 1000 is clamped to 32766; the
        // height 50 × 0.001 = 0.05 comes out as 1, and every Y becomes 0.
        QTest::newRow("an area of at most 32767")
            << QStringList{"--scale", "1000,0.001"} << 0 << "32767 x 1"
            << "10000,0 32766,0 25000,0 10000,0";
        // Factors must be above zero.
        QTest::newRow("a factor of 0")
            << QStringList{"--scale", "0"} << 2 << ""
            << "hsp: transform: --scale takes SX or SX,SY, numbers above 0, not '0'\n";
        QTest::newRow("three factors")
            << QStringList{"--scale", "1,2,3"} << 2 << ""
            << "hsp: transform: --scale takes SX or SX,SY, numbers above 0, not '1,2,3'\n";
        // -4 is taken as the option's argument although it starts with a dash, and refused for
        // lacking a second number.
        QTest::newRow("an offset of one number")
            << QStringList{"--offset", "-4"} << 2 << ""
            << "hsp: transform: --offset takes DX,DY, two numbers, not '-4'\n";
        QTest::newRow("an offset that is no number")
            << QStringList{"--offset", "1,x"} << 2 << ""
            << "hsp: transform: --offset takes DX,DY, two numbers, not '1,x'\n";
        // transform with neither option is a usage error.
        QTest::newRow("nothing to do") << QStringList{} << 2 << ""
                                       << "hsp: transform: --scale SX[,SY] or --offset DX,DY is "
                                          "required\n";
    }
    void transform() {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, area);
        QFETCH(QString, points);
        // Removed first, so each row's checks see only the file this row writes.
        QFile::remove(dir_.filePath("moved.hsp"));
        // The options sit between the file and -o, the same for every row.
        const Run r = run(QStringList{"transform", "{fx}/hsp/tail-after-records.hsp"} + options +
                          QStringList{"-o", "{tmp}/moved.hsp"});
        QCOMPARE(r.status, status);
        if (status != 0) {
            // Each failure row's text gets the usage hint appended here.
            QCOMPARE(r.err, points + "Try 'hsp --help' for more information.\n");
            // A refused transform must not write its output file.
            QVERIFY(!QFile::exists(dir_.filePath("moved.hsp")));
            return;
        }
        QCOMPARE(r.err, QString());
        // --points is the long form of -p, giving the coordinates that are compared.
        const Run info = run({"info", "--points", "{tmp}/moved.hsp"});
        QCOMPARE(info.out, "area: " + area +
                               "\nimage: \nhotspots: 1\n"
                               "name\tid\tpriority\tenabled\tpoints\nA\t0\t1\tyes\t" +
                               points + "\n");
    }

    // A page is written whole; hotspots screen readers cannot announce are named on standard
    // error, and the export still succeeds.
    void pageWarnsOfUnnamedHotspots() {
        // The unnamed fixture is imported from JSON to get the .hsp file to export.
        const Run imported =
            run({"import", "{fx}/page/unnamed.json", "--from=json", "-o", "{tmp}/unnamed.hsp"});
        QCOMPARE(imported.status, 0);
        const Run r = run({"export", "{tmp}/unnamed.hsp", "--to", "page", "-o", "{tmp}/u.html"});
        // The warning names each unnamed hotspot by ID and row, and the export still exits 0.
        QCOMPARE(r.err, fill("hsp: {tmp}/unnamed.hsp: warning: 2 hotspots have no name, so "
                             "screen readers cannot announce them: ID 0 (row 1), ID 5 (row 3)\n"));
        QCOMPARE(r.status, 0);
        const QByteArray page = readFile(dir_.filePath("u.html"));
        // The page shows the file's image.
        QVERIFY(page.contains("<img src=\"room.png\""));
        QCOMPARE(page.count("class=\"hotspot\""), 3);  // the disabled one is not shown
        // --to=page without -o writes the page to standard output, and a file where every hotspot
        // is named gives no warning.
        const Run named = run({"export", "{fx}/hsp/tail-after-records.hsp", "--to=page"});
        QCOMPARE(named.err, QString());
        QVERIFY(named.out.startsWith("<!DOCTYPE html>"));
    }

    void manPageIsBuilt() {
        // HSP_MAN_PAGE is empty when the man page could not be built, and the slot is then
        // skipped.
        if (QString(HSP_MAN_PAGE).isEmpty())
            QSKIP("scdoc is not installed");
        QFile page(HSP_MAN_PAGE);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        // .TH is the man page's title line, naming hsp in section 1.
        QVERIFY(text.contains(".TH \"hsp\" \"1\""));
        QVERIFY(text.contains("validate"));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
