// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>

#include "author.h"
#include "texts.h"

namespace kamiro {

namespace {

// Every Qt program's options per Qt's Linux docs, valued ones first, known so the parser lets them
// pass.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger"),
};
// Registered without a value name, so the parser takes nothing after them: in "-reverse foo", foo
// stays a positional argument and read() refuses it.
const QStringList kQtSwitches = {QStringLiteral("reverse"), QStringLiteral("widgetcount")};

// Values given to these options are parsed and then dropped here; the application object gets the
// same argv later and reads them itself.
void addQtOptions(QCommandLineParser& parser) {
    for (const QString& name : kQtOptionsWithValue) {
        // A non-empty value name is what makes the parser expect a value, as in "-style fusion" or
        // "-style=fusion".
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : kQtSwitches) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// As typed: with dashes, without the "=" value.
QString optionName(const QString& argument) {
    return argument.section(u'=', 0, 0);
}

// As typed; the parser reports it without dashes.
QString typedOption(const QStringList& arguments, const QString& name) {
    // Skips the program's name, which could otherwise be taken for an option.
    for (const QString& argument : arguments.mid(1)) {
        const QString typed = optionName(argument);
        // One or two dashes are stripped before comparing, so "--foo=1" matches the reported name
        // foo and returns as "--foo".
        if (typed.startsWith(u'-') &&
            QStringView(typed).mid(typed.startsWith(u"--") ? 2 : 1) == name) {
            return typed;
        }
    }
    return QStringLiteral("-") + name;
}

CommandLine::Answer ends(int status, const QString& output, const QString& error) {
    return {.opensWindows = false, .exitStatus = status, .output = output, .error = error};
}

// Only a last valued option can lack its value: anything after it is the value.
CommandLine::Answer refused(const QCommandLineParser& parser, const QStringList& arguments) {
    // Reached only after parse() has failed. An unknown option is reported before a missing value:
    // "-foo -style" complains about -foo.
    if (!parser.unknownOptionNames().isEmpty()) {
        return ends(
            CommandLine::kUsageError, {},
            texts::unknownOption(typedOption(arguments, parser.unknownOptionNames().first())));
    }
    return ends(CommandLine::kUsageError, {}, texts::optionWithoutValue(arguments.last()));
}

}  // namespace

// Complaints come before answers: "--help extra" is refused with status 2, not answered. Help wins
// when --version is given too.
CommandLine::Answer CommandLine::read(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words: -platform is no run of one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // With single-dash words, "-hv" is one option named hv and is refused, not read as -h and -v
    // together.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    // parse() only reports failure, where process() would print and exit by itself; the refusal
    // can so be returned as an Answer.
    if (!parser.parse(arguments)) {
        return refused(parser, arguments);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return ends(kUsageError, {}, texts::strayArgument(parser.positionalArguments().first()));
    }
    if (parser.isSet(help)) {
        return ends(0, texts::kUsage, {});
    }
    if (parser.isSet(version)) {
        return ends(0, texts::versionLine(Author::version()), {});
    }
    // The default Answer opens the windows.
    return {};
}

// Needs no application object, unlike QCoreApplication::arguments(), so main() can call it before
// one exists.
QStringList CommandLine::arguments(int argc, char* argv[]) {
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        list.append(QString::fromLocal8Bit(argv[i]));
    }
    return list;
}

void CommandLine::print(const Answer& answer) {
    // The toUtf8() temporary lives until the call ends, so its constData() stays valid; an empty
    // text writes nothing.
    std::fputs(answer.output.toUtf8().constData(), stdout);
    std::fputs(answer.error.toUtf8().constData(), stderr);
    std::fflush(stdout);
}

}  // namespace kamiro
