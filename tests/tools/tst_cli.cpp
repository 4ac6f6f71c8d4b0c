#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The hsp program run as a user runs it: exit statuses, standard output and error messages.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Arguments with {fx} standing for the fixtures folder and {tmp} for a scratch folder.
    QStringList expand(const QStringList& args) const {
        QStringList out;
        for (QString a : args)
            out << a.replace("{fx}", HSE_FIXTURES_DIR).replace("{tmp}", dir_.path());
        return out;
    }

    struct Run {
        int status;
        QString out, err;
    };
    Run run(const QStringList& args, const QByteArray& input = {}) const {
        QProcess p;
        p.start(HSP_TOOL, expand(args));
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            qFatal("hsp did not finish");
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void commands_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // the whole of standard output, or "*" for any
        QTest::addColumn<QString>("err");  // standard error
        const QString sound = "{fx}/hsp/tail-after-records.hsp";
        const QString usage = "\nTry 'hsp --help' for more information.\n";

        QTest::newRow("version") << QStringList{"--version"} << QByteArray() << 0
                                 << "hsp " HSP_VERSION "\n"
                                 << "";
        QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0 << "*"
                              << "";
        QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << ""
                                    << "hsp: no command given" + usage;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << QByteArray() << 2 << ""
                                         << "hsp: unknown command 'frobnicate'" + usage;
        QTest::newRow("unknown option") << QStringList{"--colour"} << QByteArray() << 2 << ""
                                        << "hsp: unknown option '--colour'" + usage;
        QTest::newRow("option of another command")
            << QStringList{"info", "--to=json", sound} << QByteArray() << 2 << ""
            << "hsp: info: option '--to=json' does not apply here" + usage;

        QTest::newRow("info") << QStringList{"info", sound} << QByteArray() << 0
                              << "area: 50 x 50\nimage: \nhotspots: 1\n"
                                 "name\tid\tpriority\tenabled\tpoints\nA\t0\t1\tyes\t4\n"
                              << "";
        QTest::newRow("info with points, option after the file")
            << QStringList{sound, "info", "-p"}.mid(1) + QStringList{sound} << QByteArray() << 0
            << "area: 50 x 50\nimage: \nhotspots: 1\n"
               "name\tid\tpriority\tenabled\tpoints\nA\t0\t1\tyes\t10,10 40,10 25,40 10,10\n"
            << "";
        QTest::newRow("info of a missing file")
            << QStringList{"info", "{tmp}/none.hsp"} << QByteArray() << 1 << ""
            << "hsp: {tmp}/none.hsp: file not found (error 53)\n";
        QTest::newRow("info without a file") << QStringList{"info"} << QByteArray() << 2 << ""
                                             << "hsp: info: expected one FILE" + usage;

        QTest::newRow("validate sound files")
            << QStringList{"validate", sound, "{fx}/hsp/foreign-signature.hsp"} << QByteArray() << 0
            << sound + ": sound, 1 hotspot\n{fx}/hsp/foreign-signature.hsp: sound, 1 hotspot\n"
            << "";
        QTest::newRow("validate a damaged file among sound ones")
            << QStringList{"validate", sound, "{fx}/hsp/points-200.hsp", "{fx}/hsp/empty.hsp"}
            << QByteArray() << 1 << sound + ": sound, 1 hotspot\n"
            << "hsp: {fx}/hsp/points-200.hsp: byte 365, NumPoints of record 2: the point count "
               "is 200, outside 0..101 (error 9)\n"
               "hsp: {fx}/hsp/empty.hsp: byte 0, signature: the file ends inside this field "
               "(error 62)\n";
        QTest::newRow("validate a folder")
            << QStringList{"validate", "{fx}"} << QByteArray() << 1 << ""
            << "hsp: {fx}: path/file access error (error 75)\n";
        QTest::newRow("validate nothing") << QStringList{"validate"} << QByteArray() << 2 << ""
                                          << "hsp: validate: expected at least one FILE" + usage;

        QTest::newRow("hit inside")
            << QStringList{"hit", sound, "25", "20"} << QByteArray() << 0 << "0\t0\tA\n"
            << "";
        QTest::newRow("hit on the outline, rounded")
            << QStringList{"hit", sound, "10.4", "10"} << QByteArray() << 0 << "0\t0\tA\n"
            << "";
        QTest::newRow("hit nothing")
            << QStringList{"hit", sound, "--", "-5", "3"} << QByteArray() << 1 << "-1\n"
            << "";
        QTest::newRow("hit a stream")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n0,0\n  30\t15\r\n") << 0
            << "0\t0\tA\n-1\n0\t0\tA\n"
            << "";
        QTest::newRow("hit a stream with a bad line")
            << QStringList{"hit", sound, "-"} << QByteArray("25 20\n1 2 3\n25 20\n") << 1
            << "0\t0\tA\n"
            << "hsp: -: line 2: expected \"X Y\", got \"1 2 3\"\n";
        QTest::newRow("hit with a bad coordinate")
            << QStringList{"hit", sound, "x", "1"} << QByteArray() << 2 << ""
            << "hsp: hit: X and Y must be numbers, not 'x' '1'" + usage;
        QTest::newRow("hit a damaged file")
            << QStringList{"hit", "{fx}/hsp/negative-count.hsp", "1", "1"} << QByteArray() << 1
            << ""
            << "hsp: {fx}/hsp/negative-count.hsp: byte 7, count: the count is -1, below 0 "
               "(error 9)\n";

        QTest::newRow("export json")
            << QStringList{"export", sound, "--to", "json"} << QByteArray() << 0
            << "{\n  \"format\": \"hotspots\",\n  \"version\": 1,\n  \"width\": 50,\n"
               "  \"height\": 50,\n  \"image\": \"\",\n  \"hotspots\": [\n"
               "    {\"name\":\"A\",\"id\":0,\"priority\":1,\"enabled\":true,"
               "\"points\":[[10,10],[40,10],[25,40],[10,10]]}\n  ]\n}\n"
            << "";
        QTest::newRow("export without --to")
            << QStringList{"export", sound} << QByteArray() << 2 << ""
            << "hsp: export: --to FORMAT is required "
               "(html, json or svg)" +
                   usage;
        QTest::newRow("export labelme")
            << QStringList{"export", sound, "--to=labelme"} << QByteArray() << 2 << ""
            << "hsp: export: cannot write 'labelme'; FORMAT is html, json or svg" + usage;
        QTest::newRow("export --to without its argument")
            << QStringList{"export", sound, "--to"} << QByteArray() << 2 << ""
            << "hsp: option '--to' needs an argument" + usage;

        QTest::newRow("import a broken labelme file")
            << QStringList{"import", "{fx}/labelme/broken.json", "--from", "labelme",
                           "-o",     "{tmp}/never.hsp"}
            << QByteArray() << 1 << ""
            << "hsp: {fx}/labelme/broken.json: parse error at line 4, column 71: syntax error "
               "while parsing object - unexpected string literal; expected '}'\n";
        QTest::newRow("import html from standard input, refused")
            << QStringList{"import", "-", "-f", "html", "-o", "{tmp}/never.hsp"}
            << QByteArray("<map>\n<area shape=poly coords='0,0,70000,0,5,5'>") << 1 << ""
            << "hsp: -: line 2, <area> 1, point 2: (70000, 0) lies outside the 16-bit range "
               "-32768..32767 a file holds\n";
        QTest::newRow("import without -o")
            << QStringList{"import", "{fx}/labelme/polygons.json", "--from", "labelme"}
            << QByteArray() << 2 << ""
            << "hsp: import: -o FILE.hsp is required" + usage;
        QTest::newRow("import svg")
            << QStringList{"import", "x.svg", "--from", "svg", "-o", "y"} << QByteArray() << 2 << ""
            << "hsp: import: cannot read 'svg'; FORMAT is html, json or "
               "labelme" +
                   usage;
        QTest::newRow("import into a missing folder")
            << QStringList{"import", "{fx}/labelme/polygons.json", "--from", "labelme",
                           "-o",     "{tmp}/no/such/folder/x.hsp"}
            << QByteArray() << 1 << ""
            << "hsp: {tmp}/no/such/folder/x.hsp: path not found (error 76)\n";
    }
    void commands() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = run(args, input);
        const auto fill = [&](QString s) {
            return s.replace("{fx}", HSE_FIXTURES_DIR).replace("{tmp}", dir_.path());
        };
        QCOMPARE(r.err, fill(err));
        if (out != "*")
            QCOMPARE(r.out, fill(out));
        QCOMPARE(r.status, status);
        QVERIFY(!QFile::exists(dir_.filePath("never.hsp")));
    }

    // A file imported and exported again is the same, through the real program.
    void importThenExport() {
        const Run exported =
            run({"export", "{fx}/hsp/tail-after-records.hsp", "--to=json", "-o", "{tmp}/a.json"});
        QCOMPARE(exported.status, 0);
        const Run imported = run({"import", "{tmp}/a.json", "--from=json", "--output={tmp}/a.hsp"});
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.status, 0);
        QFile original(HSE_FIXTURES_DIR "/hsp/tail-after-records.hsp"),
            back(dir_.filePath("a.hsp"));
        QVERIFY(original.open(QIODevice::ReadOnly) && back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), original.readAll().left(327));  // the fixture's tail is not read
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

    void manPageIsBuilt() {
        if (QString(HSP_MAN_PAGE).isEmpty())
            QSKIP("scdoc is not installed");
        QFile page(HSP_MAN_PAGE);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        QVERIFY(text.contains(".TH \"hsp\" \"1\""));
        QVERIFY(text.contains("validate"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
