#include "form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "chatlog.h"
#include "dialogs.h"
#include "form5.h"
#include "hostsession.h"
#include "japaneseui.h"
#include "picturepanel.h"
#include "tcpendpoint.h"
#include "twips.h"

namespace kamiro {

namespace {

constexpr int kEnterKey = 13;
const QString kAppTitle = QStringLiteral("KAMIRO");

QFont faceFont(const char* family, qreal points, bool bold = false) {
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont gothic(qreal points, bool bold = false) {
    return faceFont(JapaneseUi::kGothic, points, bold);
}

// A caption drawn straight on the panel's picture.
QLabel* caption(const char* name, const QString& text, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(gothic(8.25));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// A value box: black text on the system window colour, with a single border.
QLabel* valueBox(const char* name, const QRect& place, const QFont& font, Qt::Alignment align,
                 QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(align);
    // A one-pixel sunken edge: boxes that touch, as the slot rows do, do not add up to heavy
    // black bars.
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QAction* item(QMenu* menu, const char* name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

void separator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

QMenu* menu(QMenuBar* bar, const char* name, const QString& text) {
    QMenu* m = bar->addMenu(text);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

}  // namespace

Form1::Form1(Dialogs& dialogs, const EndpointMaker& makeEndpoint, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KAMIRO Server"));

    auto* client = new QWidget(this);
    client->setFixedSize(twips::rect(0, 0, 9735, 6270).size());
    setCentralWidget(client);

    log_ = std::make_unique<ChatLog>(dialogs_, client);
    log_->view()->setObjectName(QStringLiteral("Text100"));
    log_->view()->setGeometry(twips::rect(0, 0, 7080, 4300));

    const QImage picture = PicturePanel::blueGradient();
    auto* picture9 = new PicturePanel(picture, QColor(192, 255, 192), client);
    picture9->setObjectName(QStringLiteral("Picture9"));
    picture9->setGeometry(twips::rect(0, 4280, 7080, 2015));
    buildBottomPanel(picture9);

    auto* picture1 = new PicturePanel(picture, QColor(192, 255, 255), client);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(twips::rect(7080, 0, 2655, 6280));
    buildSlotPanel(picture1);

    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));

    session_ = std::make_unique<HostSession>(*this, makeEndpoint,
                                             [] { QCoreApplication::processEvents(); });
    load();
}

Form1::~Form1() = default;

EndpointMaker Form1::tcpEndpoints() {
    return [](int index, EndpointEvents& events) -> std::unique_ptr<Endpoint> {
        return std::make_unique<TcpEndpoint>(index, events, hostHandles);
    };
}

void Form1::buildBottomPanel(QWidget* panel) {
    caption("Label6", QStringLiteral("貴方の名前"), twips::rect(120, 45, 1695, 195), panel);
    label1_ = valueBox("Label1", twips::rect(120, 240, 1695, 330), gothic(12, true),
                       Qt::AlignCenter, panel);
    caption("Label8", QStringLiteral("参加者人数"), twips::rect(120, 630, 1695, 195), panel);
    label2_ = valueBox("Label2", twips::rect(120, 825, 1695, 330),
                       faceFont(JapaneseUi::kKaisho, 12, true), Qt::AlignCenter, panel);

    caption("Label9", QStringLiteral("貴方のIPアドレス"), twips::rect(1920, 45, 1695, 195), panel);
    label3_ = valueBox("Label3", twips::rect(1920, 240, 1695, 330), gothic(9.75, true),
                       Qt::AlignCenter, panel);
    caption("Label10", QStringLiteral("接続状態"), twips::rect(1920, 630, 1695, 195), panel);
    label7_ = valueBox("Label7", twips::rect(1920, 825, 1695, 420), gothic(8.25),
                       Qt::AlignLeft | Qt::AlignTop, panel);
    label7_->setWordWrap(true);

    caption("Label12", QStringLiteral("連絡先"), twips::rect(5100, 45, 900, 195), panel);
    auto* picture13 = new QFrame(panel);
    picture13->setObjectName(QStringLiteral("Picture13"));
    picture13->setGeometry(twips::rect(3800, 210, 3135, 1000));
    picture13->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picture13->setAutoFillBackground(true);
    QPalette blue = picture13->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    picture13->setPalette(blue);
    auto* picture14 = new QWidget(picture13);
    picture14->setObjectName(QStringLiteral("Picture14"));
    picture14->setGeometry(0, 0, 0, 0);

    caption("Label11", QStringLiteral("入力ボックス（Enterで送信します）"),
            twips::rect(120, 1335, 4000, 195), panel);
    text1_ = new QLineEdit(panel);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(twips::rect(0, 1530, 7080, 360));
    connect(text1_, &QLineEdit::returnPressed, this,
            [this] { session_->inputKeyPressed(kEnterKey); });
}

void Form1::buildSlotPanel(QWidget* panel) {
    auto* heading = new QLabel(QStringLiteral("参加者情報"), panel);
    heading->setObjectName(QStringLiteral("Label5"));
    heading->setGeometry(twips::rect(0, 0, 2655, 240));
    heading->setFont(gothic(9, true));
    heading->setAlignment(Qt::AlignCenter);

    constexpr int kRows = 25;
    constexpr int kPitch = 240;
    // The second column ends at the panel's right edge; its buttons cover the first column's
    // label ends by a hair, as the two columns together are a little wider than the panel.
    constexpr int kColumnLeft[] = {0, 1305};
    for (int n = 1; n <= kSlotCount; ++n) {
        const int left = kColumnLeft[(n - 1) / kRows];
        const int top = kPitch + ((n - 1) % kRows) * kPitch;

        auto* label = valueBox("", twips::rect(left + 255, top, 1095, 240), gothic(9.75, true),
                               Qt::AlignCenter, panel);
        label->setObjectName(QStringLiteral("Label4_%1").arg(n));
        label4_[n] = label;

        auto* button = new QPushButton(QString::number(n), panel);
        button->setObjectName(QStringLiteral("Command3_%1").arg(n));
        button->setGeometry(twips::rect(left, top, 255, 255));
        button->setFont(gothic(n <= 8 ? 8.25 : 6));
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, n] { session_->slotButtonClicked(n); });
        command3_[n] = button;
    }
}

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* setuzoku = menu(bar, "setuzoku", QStringLiteral("接続(&C)"));
    matu_ = item(setuzoku, "matu", QStringLiteral("Serverを開始する(&S)"));
    separator(setuzoku, "kkugiri");
    sedann_ = item(setuzoku, "sedann", QStringLiteral("Clientを切断する(&D)"));
    QAction* owari = item(setuzoku, "owari", QStringLiteral("KAMIROの終了(&X)"));

    QAction* fonnt = bar->addAction(QStringLiteral("フォント(&F)"));
    fonnt->setObjectName(QStringLiteral("fonnt"));

    QMenu* rogu = menu(bar, "rogu", QStringLiteral("ログ(&L)"));
    QAction* hozonn = item(rogu, "hozonn", QStringLiteral("保存(&A)"));
    QAction* kuria = item(rogu, "kuria", QStringLiteral("クリア(&C)"));

    QMenu* herupu = menu(bar, "herupu", QStringLiteral("ヘルプ(&H)"));
    item(herupu, "kaisetu", QStringLiteral("KAMIROのヘルプ"));
    separator(herupu, "kugiri1");
    item(herupu, "pajyonn", QStringLiteral("バージョン情報(&V)"));

    connect(matu_, &QAction::triggered, this, &Form1::openStartDialog);
    connect(sedann_, &QAction::triggered, this, [this] { session_->disconnectAllClicked(); });
    connect(owari, &QAction::triggered, this,
            [this] { emit quitRequested(QString::fromUtf8(kQuitTitle)); });
    connect(fonnt, &QAction::triggered, this, [this] { log_->chooseFont(); });
    connect(hozonn, &QAction::triggered, this, [this] { log_->saveAs(); });
    connect(kuria, &QAction::triggered, this, [this] { log_->clear(); });
}

void Form1::load() {
    setDisconnectItemEnabled(false);
    label3_->setText(session_->localIP());
    for (int n = 1; n <= kSlotCount; ++n) {
        setSlotButtonEnabled(n, false);
    }
}

void Form1::openStartDialog() {
    Form5 dialog([this](const QString& handle,
                        const QString& port) { return session_->startServer(handle, port); },
                 this);
    dialog.exec();
}

void Form1::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: a Yes to the question ends the whole program.
    event->ignore();
    // While a dialog or a question is open, the window takes no input, its close box included;
    // this also keeps a second quit question from opening over the first.
    if (QApplication::activeModalWidget() != nullptr) {
        return;
    }
    emit quitRequested(QString::fromUtf8(kQuitTitle));
}

// --- HostView ----------------------------------------------------------------------------

void Form1::setStatus(const QString& text) {
    label7_->setText(text);
}

void Form1::setMemberCount(const QString& text) {
    label2_->setText(text);
}

void Form1::setOwnName(const QString& text) {
    label1_->setText(text);
}

QString Form1::ownName() const {
    return label1_->text();
}

void Form1::setOwnHandle(const QString& text) {
    ownHandle_ = text;
}

void Form1::setSlotName(int slot, const QString& text) {
    label4_.at(slot)->setText(text);
}

QString Form1::slotName(int slot) const {
    return label4_.at(slot)->text();
}

void Form1::setSlotButtonEnabled(int slot, bool on) {
    command3_.at(slot)->setEnabled(on);
}

void Form1::setStartItemEnabled(bool on) {
    matu_->setEnabled(on);
}

void Form1::setDisconnectItemEnabled(bool on) {
    sedann_->setEnabled(on);
}

void Form1::setLogEnabled(bool on) {
    log_->setEnabled(on);
}

void Form1::appendLogLine(const QString& text) {
    log_->appendLine(text);
}

void Form1::clearLog() {
    log_->clear();
}

QString Form1::inputText() const {
    return text1_->text();
}

void Form1::clearInput() {
    text1_->clear();
}

// The notification sound is not part of the program yet.
void Form1::playChatSound() {}

void Form1::showMessage(const QString& text) {
    // Over the start-server dialog when that is open, so the message shows where the user looks.
    QWidget* owner = QApplication::activeModalWidget();
    dialogs_.inform(owner != nullptr ? owner : this, text, kAppTitle);
}

bool Form1::askYesNo(const QString& text, const QString& title) {
    QWidget* owner = QApplication::activeModalWidget();
    return dialogs_.ask(owner != nullptr ? owner : this, text, title);
}

}  // namespace kamiro
