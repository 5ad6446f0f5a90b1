// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "japaneseui.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "faces.h"

namespace kamiro {

void JapaneseUi::install(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Standard buttons and dialogs, the help window's search.
    for (const char* catalogue : {"qtbase_ja", "qt_help_ja", "qtmultimedia_ja"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QLatin1String(catalogue),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator);
        }
    }
    // The IPA fonts share the metrics of the windows' faces.
    QFont::insertSubstitutions(QString::fromUtf8(faces::kGothic),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QString::fromUtf8(faces::kKaisho),
                               {QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")});
    QApplication::setFont(QFont(QString::fromUtf8(faces::kGothic), 9));
}

}  // namespace kamiro
