/*
 * Locates fixture pictures, supplies a reference hotspot file as bytes, reads whole files, and
 * manages a test's temporary folder and current folder. Write and folder failures go through
 * `QTest::qFail`, which marks the running test failed without leaving the calling function.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace hse::test {

QString ImageFixture(const QString& name) {
    // `HSE_FIXTURES_DIR` is a string-literal macro, joined with the literal at compile time.
    return QStringLiteral(HSE_FIXTURES_DIR "/images/") + name;
}

QByteArray ExampleHotSpotFile() {
    // The pieces are appended in file order, so each piece's length decides where the next one
    // begins.
    QByteArray b("IQVH001");
    b += QByteArray::fromHex("0100000032003200");
    b += QByteArray(256, ' ');
    b += 'A';
    b += QByteArray(31, ' ');
    b += QByteArray::fromHex("00000100010004000a000a0028000a00190028000a000a00");
    return b;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // An unopenable file and an empty file both give an empty array, so callers cannot tell the
    // two apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ScratchFolder::write(const QString& name, const QByteArray& bytes) const {
    const QString file = path(name);
    // Creates any parent folders, so names such as "sub/a.hsp" can be written.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A short write counts as a failure; the path is returned even then.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write ") + file), __FILE__, __LINE__);
    return file;
}

// The previous folder is saved in the initializer, before anything changes it, so the destructor
// can restore it.
CurrentFolder::CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder))
        QTest::qFail(qPrintable(QStringLiteral("cannot enter ") + folder), __FILE__, __LINE__);
}

CurrentFolder::~CurrentFolder() {
    QDir::setCurrent(previous_);
}

}  // namespace hse::test
