#pragma once

#include <QString>
#include <QTimer>

class QPlainTextEdit;
class QWidget;

namespace kamiro {

class Dialogs;

// One chat window's transcript and its view. The view holds the text as lines; every line
// added ends with a line break, written as CR LF wherever the transcript leaves the program.
class ChatLog {
  public:
    // Creates the view as a child of parent; the window places it.
    ChatLog(Dialogs& dialogs, QWidget* parent);

    QPlainTextEdit* view() const { return view_; }

    // Adds the line and a line break, then puts the caret at the very end.
    void appendLine(const QString& line);
    void clear();
    void setEnabled(bool on);
    // Asks for a file name and writes the transcript there; tells the user when it cannot.
    void saveAs();
    // Asks for a font and takes its italic, bold and size; the face stays.
    void chooseFont();

    // The whole text, lines ended by CR LF, as the user sees it (with the user's own edits).
    QString transcript() const;

  private:
    void applyFontValues();
    void holdView();
    void showHeldLines();

    // How long the view may go unpainted while lines come in: one frame.
    static constexpr int kFrameMs = 16;

    Dialogs& dialogs_;
    QPlainTextEdit* view_;
    // Runs while the view is held; at its end the view shows every line since.
    QTimer frame_;
    // What the font chooser holds between uses.
    bool italic_;
    bool bold_;
    qreal pointSize_;
};

}  // namespace kamiro
