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

// The options that every Qt program takes, as Qt's documentation lists them for Linux, those
// that take a value first. The parser only has to know them to let them pass.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger"),
};
const QStringList kQtSwitches = {QStringLiteral("reverse"), QStringLiteral("widgetcount")};

void addQtOptions(QCommandLineParser& parser) {
    for (const QString& name : kQtOptionsWithValue) {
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

// The option's name as it was typed: dashes, and no value after "=".
QString optionName(const QString& argument) {
    return argument.section(u'=', 0, 0);
}

// An unknown option as the user typed it; the parser knows it only without its dashes.
QString typedOption(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
        const QString typed = optionName(argument);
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

// Only an option that takes a value and comes last can lack it: anything after it is its value.
CommandLine::Answer refused(const QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.unknownOptionNames().isEmpty()) {
        return ends(
            CommandLine::kUsageError, {},
            texts::unknownOption(typedOption(arguments, parser.unknownOptionNames().first())));
    }
    return ends(CommandLine::kUsageError, {}, texts::optionWithoutValue(arguments.last()));
}

}  // namespace

CommandLine::Answer CommandLine::read(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options start with one dash and are whole words: -platform is no run of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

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
    return {};
}

QStringList CommandLine::arguments(int argc, char* argv[]) {
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        list.append(QString::fromLocal8Bit(argv[i]));
    }
    return list;
}

void CommandLine::print(const Answer& answer) {
    std::fputs(answer.output.toUtf8().constData(), stdout);
    std::fputs(answer.error.toUtf8().constData(), stderr);
    std::fflush(stdout);
}

}  // namespace kamiro
