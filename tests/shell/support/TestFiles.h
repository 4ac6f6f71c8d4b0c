#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace hse::test {

// A picture among the test fixtures, by its file name.
QString ImageFixture(const QString& name);

// The file the editor saves for a 50 x 50 blank area with one triangle named A.
QByteArray ExampleHotSpotFile();

// The whole file, or nothing when it cannot be read.
QByteArray ReadFile(const QString& path);

// A temporary folder of one test, removed with it: the paths of names in it, and files
// written into it.
class ScratchFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Writes the bytes as the named file and returns its path; fails the test if it cannot.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// Makes a folder the current one while it lives, as an editor started in that folder has it.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

}  // namespace hse::test
