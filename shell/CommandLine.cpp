/*
 * Turns the program's arguments into a CommandLine with QCommandLineParser: one optional FILE,
 * --help and --version. A parse error or more than one file exits with status 2, giving the
 * message followed by the help text. --help and --version exit with status 0. Each exit fills
 * result through exitWith, which returns a copy of it.
 */
#include "shell/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace hse {

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws named hotspot polygons over a picture and saves them as a hotspot file."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A hotspot file to open or an image to load."),
                                 QStringLiteral("[FILE]"));
    CommandLine result;
    const QString program = QCoreApplication::applicationName();
    auto exitWith = [&result](int status, const QString& text) {
        result.action = CommandLine::Action::Exit;
        result.exitStatus = status;
        result.output = text;
        return result;
    };
    // parse, unlike process, never exits the program itself, so the caller decides how to print
    // and when to leave.
    if (!parser.parse(arguments))
        return exitWith(2, program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') +
                               parser.helpText());
    if (parser.isSet(help))
        return exitWith(0, parser.helpText());
    if (parser.isSet(version))
        return exitWith(0, program + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                               QLatin1Char('\n'));
    const QStringList files = parser.positionalArguments();
    // For example, "a.png b.png" gives "one file at most, not 2".
    if (files.size() > 1)
        return exitWith(2, program + QStringLiteral(": one file at most, not ") +
                               QString::number(files.size()) + QLatin1Char('\n') +
                               parser.helpText());
    // With no FILE, file stays empty and the run opens nothing.
    if (!files.isEmpty())
        result.file = files.constFirst();
    return result;
}

}  // namespace hse
