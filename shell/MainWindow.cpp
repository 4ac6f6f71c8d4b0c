#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include "core/AnsiText.h"
#include "core/HotSpotFile.h"
#include "core/NumberText.h"
#include "editing/HotSpotTesting.h"
#include "platform/FileDialogs.h"
#include "platform/HelpEngine.h"
#include "platform/ImageDecoder.h"
#include "platform/MessageBoxes.h"
#include "platform/QVImage.h"
#include "platform/Regions.h"
#include "shell/AboutDialog.h"
#include "shell/HotSpotDialog.h"
#include "shell/HotSpotListWindow.h"
#include "shell/NewOptionsDialog.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/SizeDialog.h"
#include "shell/Toolbar.h"

// The button pictures and the rest of the editor's resources live in this static library;
// naming them here keeps the linker from dropping them.
static void InitEditorResources() {
    Q_INIT_RESOURCE(resources);
}

namespace hse {

namespace {

constexpr int kTwips = 15;  // twips per pixel
const char* const kUnknownFile = "Unknown.hsp";
const QString kHspFilter = QStringLiteral("Hotspot files *.HSP|*.HSP");
const QString kImageFilter = QStringLiteral(
    "BMP|*.BMP|DIB|*.DIB|GIF|*.GIF|JPEG|*.JPG;*.JIF|KQP|*.KQP|PCX|*.PCX|PIC|*.PIC|PNG|*.PNG|"
    "TGA|*.TGA|TIF|*.TIF|RLE|*.RLE|Windows Meta File|*.WMF|Word Perfect|*.WPF");

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// The hourglass for the length of an operation; the pointer it replaced comes back after.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The upper-cased last four characters of a path.
QString Ending(const QString& path) {
    return path.right(4).toUpper();
}

bool IsBitmapPath(const QString& path) {
    const QString end = Ending(path);
    return end == QLatin1String(".BMP") || end == QLatin1String(".DIB");
}

// A whole entry that reads as a number, as the value of an entry is read: blanks anywhere,
// a sign, digits with a decimal point, an exponent with E or D, or &H and &O numbers.
bool IsNumber(const QString& text) {
    QString compact = text;
    compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    static const QRegularExpression number(QStringLiteral(
        "^(?:[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[EeDd][+-]?\\d+)?|&[Hh][0-9A-Fa-f]+|&[Oo][0-7]+)$"));
    return number.match(compact).hasMatch();
}

// A null surface for steps that draw while no picture window exists.
class NoSurface : public DrawingSurface {
public:
    void InvertLine(HSPoint, HSPoint) override {}
    void Clear() override {}
    void SetPointer(PointerShape) override {}
};

}  // namespace

MainWindow::MainWindow(Services services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    InitEditorResources();
    setObjectName(QStringLiteral("mdiHotSpot"));
    buildMenus();
    buildStrips();
    newOptions_ = new NewOptionsDialog(this);
    startUp();
}

MainWindow::~MainWindow() {
    delete list_;
}

PictureWindow* MainWindow::pictureWindow() const {
    return picture_;
}
HotSpotListWindow* MainWindow::listWindow() const {
    return list_;
}
SizeDialog* MainWindow::sizeDialog() const {
    return size_;
}

QAction* MainWindow::action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void MainWindow::buildMenus() {
    struct Item {
        const char* name;
        const char* caption;
        void (MainWindow::*run)();
    };
    auto addMenu = [this](const char* name, const char* caption,
                          std::initializer_list<Item> items) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        for (const Item& item : items) {
            QAction* a = menu->addAction(QString::fromLatin1(item.caption));
            a->setObjectName(QString::fromLatin1(item.name));
            if (item.run)
                connect(a, &QAction::triggered, this, item.run);
        }
    };
    addMenu("mnuFile", "&File",
            {{"mnuNew", "&New", &MainWindow::NewFile},
             {"mnuOpenFile", "&Open File", &MainWindow::OpenHotSpotFile},
             {"mnuSaveFile", "&Save File", nullptr},
             {"mnuSaveAs", "Save &As ...", nullptr},
             {"mnuQuit", "&Exit", nullptr}});
    connect(action("mnuSaveFile"), &QAction::triggered, this, [this] { Save(); });
    connect(action("mnuSaveAs"), &QAction::triggered, this, [this] { SaveFileAs(); });
    connect(action("mnuQuit"), &QAction::triggered, this, [this] { close(); });
    addMenu("mnuEdit", "&Edit",
            {{"mnuLoadImage", "&Load an Image", &MainWindow::LoadImageCommand},
             {"mnuCreateHotSpot", "&Create a Hotspot", &MainWindow::StartCreate},
             {"mnuTestHotSpots", "&Test Hotspots", &MainWindow::StartTest},
             {"mnuInspectHotSpots", "&Inspect Hotspots", &MainWindow::StartInspect}});
    addMenu("mnuHelp", "&Help",
            {{"mnuContents", "Contents", &MainWindow::HelpCommand},
             {"mnuAbout", "About", &MainWindow::AboutCommand}});
}

QLabel* MainWindow::addLabel(const char* name, int left, int top, int width, int height,
                             const QString& caption, const char* description) {
    auto* label = new QLabel(caption, statusStrip_);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
    label->setAccessibleDescription(QString::fromLatin1(description));
    return label;
}

void MainWindow::buildStrips() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar_ = new Toolbar(state_, central);
    toolbar_->showInstruction = [this](const QString& text) { setInstruction(text); };
    connect(toolbar_, &Toolbar::clicked, this, [this](ToolButton b) {
        switch (b) {
            case ToolButton::OpenFile:
                OpenHotSpotFile();
                break;
            case ToolButton::Load:
                LoadImageCommand();
                break;
            case ToolButton::SaveFile:
                Save();
                break;
            case ToolButton::Create:
                StartCreate();
                break;
            case ToolButton::Test:
                StartTest();
                break;
            case ToolButton::Inspect:
                StartInspect();
                break;
            case ToolButton::Help:
                HelpCommand();
                break;
        }
    });
    cmdOK_ = new QPushButton(QStringLiteral("OK"), toolbar_);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(7800 / kTwips, 45 / kTwips, 1455 / kTwips, 375 / kTwips);
    cmdOK_->setFocusPolicy(Qt::NoFocus);
    cmdOK_->hide();
    connect(cmdOK_, &QPushButton::clicked, this, &MainWindow::OkCommand);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), toolbar_);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(7800 / kTwips, 405 / kTwips, 1455 / kTwips, 375 / kTwips);
    cmdCancel_->setFocusPolicy(Qt::NoFocus);
    cmdCancel_->hide();
    connect(cmdCancel_, &QPushButton::clicked, this, &MainWindow::CancelCommand);

    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("mdiWorkspace"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(QApplication::palette().color(QPalette::Dark));

    statusStrip_ = new QWidget(central);
    statusStrip_->setObjectName(QStringLiteral("Picture1"));
    statusStrip_->setFixedHeight(870 / kTwips);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    statusStrip_->setFont(font);
    toolbar_->setFont(font);

    lblInstruct_ = addLabel("lblInstruct", 120, 0, 3975, 780, QString(), "Instructions");
    lblInstruct_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInstruct_->setAttribute(Qt::WA_TranslucentBackground);
    lblImage_ = addLabel("lblImage", 4170, 45, 0, 0, QStringLiteral("Image"), "Image");
    lblImage_->adjustSize();
    lblHSTitle_ =
        addLabel("lblHSTitle", 4170, 255, 855, 255, QStringLiteral("Hot Spot:"), "Hot Spot title");
    lblHSName_ = addLabel("lblHSName", 4155, 480, 4095, 255, QStringLiteral("None"), "Hot Spot");
    lblTitle3_ = addLabel("lblTitle3", 6645, 60, 915, 210, QStringLiteral("Start Point"),
                          "Start Point title");
    lblStart_ = addLabel("lblStart", 7680, 15, 990, 255, QString(), "Start Point");
    lblTitle2_ =
        addLabel("lblTitle2", 6840, 285, 735, 255, QStringLiteral("Position"), "Position title");
    lblPosition_ = addLabel("lblPosition", 7695, 285, 975, 255, QString(), "Position");
    lblTitle1_ =
        addLabel("lblTitle1", 7005, 555, 570, 255, QStringLiteral("Points"), "Points title");
    lblPoints_ = addLabel("lblPoints", 7695, 570, 975, 255, QString(), "Points");
    lblConnect_ =
        addLabel("lblConnect", 9195, 270, 1935, 255, QStringLiteral("Unconnected"), "Connection");

    auto colour = [](QLabel* label, const QColor& c) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, c);
        label->setPalette(p);
    };
    for (QLabel* l : {lblImage_, lblHSTitle_, lblTitle1_, lblTitle2_, lblTitle3_})
        colour(l, Qt::blue);
    colour(lblConnect_, Qt::red);
    // The titles keep their right edge next to their value and grow to the left where this
    // system's font is wider than the design's; the instruction text shrinks to fit instead.
    for (QLabel* l : {lblTitle1_, lblTitle2_, lblTitle3_}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int w = qMax(l->width(), l->sizeHint().width());
        l->setGeometry(l->geometry().right() + 1 - w, l->y(), w, l->height());
    }
    lblHSTitle_->resize(qMax(lblHSTitle_->width(), lblHSTitle_->sizeHint().width()),
                        lblHSTitle_->height());
    for (QLabel* l : {lblHSName_, lblStart_, lblPosition_, lblPoints_}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAutoFillBackground(true);
    }
    for (QLabel* l : {lblHSTitle_, lblHSName_, lblTitle1_, lblTitle2_, lblTitle3_, lblStart_,
                      lblPosition_, lblPoints_, lblConnect_})
        l->hide();

    layout->addWidget(toolbar_);
    layout->addWidget(mdi_, 1);
    layout->addWidget(statusStrip_);
    setCentralWidget(central);
    resize(800, 600);
}

void MainWindow::startUp() {
    state_.ButtonState.fill(true);
    state_.Modified = false;
    helpTopic_ = TOPIC_CONTENTS;
    state_.AppTitle = "Quorvel Hotspot Editor";
    setCaption(Q(state_.AppTitle));
    setImageLabel(QString());
    QCoreApplication::processEvents();
    SetButtonState(false, ToolButton::SaveFile);
    SetButtonState(false, ToolButton::Test);
    SetButtonState(false, ToolButton::Inspect);
    SetButtonState(false, ToolButton::Create);
    for (const char* name :
         {"mnuSaveFile", "mnuSaveAs", "mnuInspectHotSpots", "mnuTestHotSpots", "mnuCreateHotSpot"})
        action(name)->setEnabled(false);
    setCaption(Q(state_.AppTitle));
    setImageLabel(QString());
}

void MainWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void MainWindow::setInstruction(const QString& text) {
    // Each line of an instruction stays on one line: the font steps down until the widest fits.
    QFont font = statusStrip_->font();
    const int available = lblInstruct_->width();
    for (qreal size = font.pointSizeF(); size >= 6.0; size -= 0.25) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        if (widest <= available)
            break;
    }
    lblInstruct_->setFont(font);
    lblInstruct_->setText(text);
}

void MainWindow::setImageLabel(const QString& text) {
    lblImage_->setText(text);
    lblImage_->adjustSize();
}

void MainWindow::setMode(const std::string& mode) {
    state_.CurrentMode = mode;
}

void MainWindow::showCaptureLabels(bool visible) {
    for (QLabel* l :
         {lblPoints_, lblPosition_, lblStart_, lblTitle1_, lblTitle2_, lblTitle3_, lblConnect_})
        l->setVisible(visible);
}

// ---- Toolbar and menu state ----

void MainWindow::SetButtonState(bool newState, ToolButton button) {
    toolbar_->SetButtonState(newState, button);
}

void MainWindow::SetToolbarState(bool on) {
    SetButtonState(on, ToolButton::Load);
    SetButtonState(on, ToolButton::Create);
    SetButtonState(on, ToolButton::OpenFile);
    SetButtonState(on, ToolButton::SaveFile);
    for (const char* name : {"mnuLoadImage", "mnuCreateHotSpot", "mnuSaveFile", "mnuOpenFile"})
        action(name)->setEnabled(on);
    if (on && state_.NumHotSpots() == 0)
        return;
    SetButtonState(on, ToolButton::Test);
    SetButtonState(on, ToolButton::Inspect);
    action("mnuTestHotSpots")->setEnabled(on);
    action("mnuInspectHotSpots")->setEnabled(on);
}

void MainWindow::EmptyTableReaction() {
    SetButtonState(false, ToolButton::Test);
    SetButtonState(false, ToolButton::Inspect);
    action("mnuTestHotSpots")->setEnabled(false);
    action("mnuInspectHotSpots")->setEnabled(false);
    if (list_)
        list_->deleteButton()->setEnabled(false);
}

void MainWindow::ResetPolygon() {
    state_.LastPoint = -1;
    state_.SelectedIndex = 0;
    state_.MouseX = 0;
    state_.MouseY = 0;
    state_.Drawing = true;
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        toolbar_->layOut();
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // cmdOK is the window's cancel button.
        if (cmdOK_->isVisible() && cmdOK_->isEnabled())
            cmdOK_->click();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        services_.help.context(helpTopic_);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- Picture window ----

PictureWindow* MainWindow::ensurePictureWindow() {
    if (!picture_) {
        picture_ = new PictureWindow;
        mdi_->addSubWindow(picture_, picture_->windowFlags());
        picture_->hide();
        connectPicture(picture_);
    }
    return picture_;
}

PictureBox* MainWindow::pictureBox() const {
    return picture_ ? picture_->pictureBox() : nullptr;
}

QSize MainWindow::pictureBoxSize() const {
    if (PictureBox* box = pictureBox())
        return box->size();
    return {PictureBox::DESIGN_WIDTH, PictureBox::DESIGN_HEIGHT};
}

void MainWindow::connectPicture(PictureWindow* window) {
    PictureBox* box = window->pictureBox();
    connect(box, &PictureBox::pointerMoved, this,
            [this](Qt::MouseButtons, double x, double y) { pictureMoved(x, y); });
    connect(box, &PictureBox::buttonPressed, this, &MainWindow::picturePressed);
    connect(box, &PictureBox::characterTyped, this, &MainWindow::pictureKey);
}

void MainWindow::FitPictureWindow() {
    ensurePictureWindow()->fitTo(mdi_->viewport()->size());
}

void MainWindow::ClosePictureWindow() {
    if (picture_) {
        PictureWindow* window = picture_;
        mdi_->removeSubWindow(window);
        delete window;
    }
    for (QLabel* l : {lblPoints_, lblPosition_, lblStart_, lblTitle1_, lblTitle2_, lblTitle3_})
        l->show();
}

void MainWindow::ClearPicture() {
    if (PictureBox* box = pictureBox())
        box->Clear();
}

PolygonCapture MainWindow::capture() {
    static NoSurface none;
    PictureBox* box = pictureBox();
    DrawingSurface& surface = box ? static_cast<DrawingSurface&>(*box) : none;
    return PolygonCapture(state_, surface, *this, services_.boxes);
}

void MainWindow::pictureMoved(double x, double y) {
    capture().pointerMove(x, y, state_.CurrentMode == "CREATE");
}

void MainWindow::picturePressed(Qt::MouseButton button, double x, double y) {
    const auto b = button == Qt::RightButton    ? PolygonCapture::Button::Right
                   : button == Qt::MiddleButton ? PolygonCapture::Button::Middle
                                                : PolygonCapture::Button::Left;
    capture().press(b, x, y, state_.CurrentMode == "CREATE");
    if (state_.CurrentMode == "TEST") {
        const int best = HitTest(state_.HotSpots, x, y, services_.regions, services_.boxes);
        lblHSName_->setText(best < 0 ? QStringLiteral("None") : Q(state_.HotSpots[best].Name));
    }
}

void MainWindow::pictureKey(int character) {
    capture().keyPress(character, state_.CurrentMode == "CREATE");
}

// CaptureView
void MainWindow::setStartText(const QString& text) {
    lblStart_->setText(text);
}
void MainWindow::setPositionText(const QString& text) {
    lblPosition_->setText(text);
}
void MainWindow::setPointsText(const QString& text) {
    lblPoints_->setText(text);
}
void MainWindow::setConnectText(const QString& text) {
    lblConnect_->setText(text);
}
bool MainWindow::isOkEnabled() const {
    return cmdOK_->isEnabled();
}
void MainWindow::setOkEnabled(bool enabled) {
    cmdOK_->setEnabled(enabled);
}
void MainWindow::processEvents() {
    QCoreApplication::processEvents();
}

// ---- Image loading and the size dialog ----

void MainWindow::LoadImageCommand() {
    const MsgResult answer = services_.boxes.show(QStringLiteral("Do you want to load an image?"),
                                                  MsgButtons::YesNoCancel, MsgIcon::Question,
                                                  QStringLiteral("Quorvel Hotspot Editor"));
    if (answer == MsgResult::Yes)
        LoadImage();
    else if (answer == MsgResult::No)
        ShowSizeDialog();
}

void MainWindow::LoadImage() {
    action("mnuNew")->setEnabled(true);
    MsgResult remove = MsgResult::No;
    if (state_.NumHotSpots() > 0 || state_.Modified)
        remove = services_.boxes.show(
            QStringLiteral("Do you wish to remove the previous HotSpot information."),
            MsgButtons::YesNo, MsgIcon::Question);
    state_.SelectedIndex = 0;
    ResetPolygon();
    const std::optional<QString> chosen = services_.files.open(QString(), kImageFilter);
    if (!chosen || chosen->isEmpty())
        return;

    const QString path = Q(Trim(S(*chosen)));
    // Decode before anything is cleared or hidden, so a file that cannot be read leaves the
    // drawing as it was.
    PictureWindow* window = ensurePictureWindow();
    QVImage* decoder = window->decoder();
    QString failure;
    {
        WaitCursor wait;
        if (IsBitmapPath(path)) {
            DecodeResult r = LoadPicture(path);
            if (r.ok())
                decoder->setPicture(r.image);
            else
                failure = r.error;
        } else {
            const QImage previous = decoder->picture();
            if (!decoder->setPath(path)) {
                failure = decoder->lastError();
                decoder->setPicture(previous);
            }
        }
    }
    if (!failure.isEmpty()) {
        services_.boxes.show(QStringLiteral("The image ") + path +
                                 QStringLiteral(" could not be loaded: ") + failure,
                             MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    {
        WaitCursor wait;
        const QImage decoded = decoder->picture();
        if (remove == MsgResult::Yes)
            ClearHotSpots(state_);
        window->hide();
        window->pictureBox()->setPicture(QImage());
        QCoreApplication::processEvents();
        state_.ImagePath = FixedField(S(path), IMAGE_PATH_CHARS);
        window = ensurePictureWindow();  // anew, if a pending event closed it
        window->pictureBox()->setPicture(decoded);
        window->setWindowTitle(QStringLiteral(" "));
        setImageLabel(QVImage::handleOf(window->pictureBox()->picture()) != 0 ? path : QString());
        QCoreApplication::processEvents();
        FitPictureWindow();
        const QSize box = pictureBoxSize();
        state_.AreaHeight = box.height();
        state_.AreaWidth = box.width();
        state_.Modified = true;
    }
    SetButtonState(false, ToolButton::Test);
    SetButtonState(false, ToolButton::Inspect);
    SetButtonState(true, ToolButton::Create);
    action("mnuCreateHotSpot")->setEnabled(true);
    SetButtonState(true, ToolButton::SaveFile);
    action("mnuSaveFile")->setEnabled(true);
    action("mnuSaveAs")->setEnabled(true);
}

void MainWindow::ShowSizeDialog() {
    if (size_) {
        size_->show();
        size_->raise();
        size_->activateWindow();
        return;
    }
    size_ = new SizeDialog(this);
    size_->onOk = [this](const QString& h, const QString& w) { return sizeDialogOk(h, w); };
    size_->onCancel = [this] { setCaption(Q(state_.AppTitle)); };
    size_->show();
}

bool MainWindow::sizeDialogOk(const QString& heightText, const QString& widthText) {
    // A hotspot file stores the size in 16 bits, so the area is at most 32767 pixels a side.
    auto refuse = [this](QLineEdit* edit, const QString& what) {
        services_.boxes.show(QStringLiteral("Please enter the ") + what +
                                 QStringLiteral(" of the area as a number from 1 to 32767."),
                             MsgButtons::OK, MsgIcon::Exclamation);
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    };
    const double h = TextValue(S(heightText));
    const double w = TextValue(S(widthText));
    const double hr = RoundHalfEven(h), wr = RoundHalfEven(w);
    if (!IsNumber(heightText) || hr < 1 || hr > 32767)
        return refuse(size_ ? size_->heightEdit() : nullptr, QStringLiteral("height"));
    if (!IsNumber(widthText) || wr < 1 || wr > 32767)
        return refuse(size_ ? size_->widthEdit() : nullptr, QStringLiteral("width"));

    if (h > 2000 || w > 2000) {
        const MsgResult sure = services_.boxes.show(
            QStringLiteral("Height=") + Q(SignedText(h, Precision::Double)) +
                QStringLiteral("; Width =") + widthText +
                QStringLiteral(".  Are you sure this is correct?"),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Quorvel Hotspot Editor"));
        if (sure != MsgResult::Yes)
            return true;
    }
    state_.AreaHeight = int32_t(hr);
    state_.AreaWidth = int32_t(wr);
    state_.ImagePath = std::string(IMAGE_PATH_CHARS, ' ');
    PictureWindow* window = ensurePictureWindow();
    window->pictureBox()->setAutoSize(false);
    window->pictureBox()->setBoxSize(state_.AreaWidth, state_.AreaHeight);
    window->decoder()->setPath(QString());
    window->pictureBox()->setPicture(QImage());
    window->setWindowTitle(QStringLiteral(" "));
    FitPictureWindow();
    state_.Modified = true;
    QCoreApplication::processEvents();
    if (picture_)
        picture_->show();
    return true;
}

// ---- Creation and testing ----

void MainWindow::StartCreate() {
    ResetPolygon();
    setMode("CREATE");
    ensurePictureWindow()->pictureBox()->SetPointer(PointerShape::Crosshair);
    cmdOK_->setEnabled(false);
    cmdCancel_->show();
    cmdOK_->show();
    SetToolbarState(false);
    setInstruction(
        QStringLiteral("Press ESC to delete the previous point.\nPress F1 or click on the HELP "
                       "icon for help.\nPress the right mouse button to close the polygon."));
    helpTopic_ = TOPIC_CREATE;
    lblPoints_->setText(QString());
    lblPosition_->setText(QString());
    lblStart_->setText(QString());
    showCaptureLabels(true);
}

void MainWindow::CancelCommand() {
    state_.Drawing = false;
    cmdOK_->hide();
    cmdCancel_->hide();
    ClearPicture();
    if (PictureBox* box = pictureBox())
        box->SetPointer(PointerShape::Default);
    SetToolbarState(true);
    setMode("NONE");
    helpTopic_ = TOPIC_CONTENTS;
    showCaptureLabels(false);
    setInstruction(QString());
}

void MainWindow::OkCommand() {
    if (state_.CurrentMode == "TEST") {
        state_.Drawing = false;
        cmdOK_->hide();
        cmdCancel_->hide();
        lblHSTitle_->hide();
        lblHSName_->hide();
        lblHSName_->setText(QString());
        ClearPicture();
        if (PictureBox* box = pictureBox())
            box->SetPointer(PointerShape::Default);
        SetToolbarState(true);
        setMode("NONE");
        helpTopic_ = TOPIC_CONTENTS;
        return;
    }
    HotSpotDialog dialog(state_, services_.boxes, services_.help, this);
    dialog.onCreated = [this] { hotSpotCreated(); };
    dialog.exec();
    if (state_.CurrentMode == "NONE")
        helpTopic_ = TOPIC_CONTENTS;
}

void MainWindow::hotSpotCreated() {
    state_.Drawing = false;
    cmdOK_->hide();
    cmdCancel_->hide();
    SetButtonState(true, ToolButton::Test);
    SetButtonState(true, ToolButton::Inspect);
    action("mnuTestHotSpots")->setEnabled(true);
    action("mnuInspectHotSpots")->setEnabled(true);
    state_.Modified = true;
    ClearPicture();
    SetToolbarState(true);
    setMode("NONE");
    if (state_.NumHotSpots() == 100) {
        SetButtonState(false, ToolButton::Create);
        action("mnuCreateHotSpot")->setEnabled(false);
    }
    showCaptureLabels(false);
    setInstruction(QString());
}

void MainWindow::StartTest() {
    cmdOK_->setEnabled(true);
    cmdOK_->show();
    SetToolbarState(false);
    setMode("TEST");
    PictureBox* box = ensurePictureWindow()->pictureBox();
    box->SetPointer(PointerShape::Default);
    setInstruction(QStringLiteral("Test hotspots by clicking on the image."));
    lblHSTitle_->show();
    lblHSName_->show();
    helpTopic_ = TOPIC_TEST;
    for (const HotSpotType& h : state_.HotSpots)
        DrawPolygon(*box, h.Points.data(), qMin<int>(h.NumPoints, MAX_POINTS + 1) - 1, false);
}

// ---- Help and About ----

void MainWindow::HelpCommand() {
    if (state_.CurrentMode == "CREATE")
        services_.help.context(TOPIC_CREATE);
    else
        services_.help.contents();
}

void MainWindow::AboutCommand() {
    AboutDialog about(this);
    about.exec();
}

// ---- Closing ----

void MainWindow::closeEvent(QCloseEvent* event) {
    if (state_.Modified) {
        const MsgResult answer =
            services_.boxes.show(QStringLiteral("Save HotSpot Before Exit?"), MsgButtons::YesNo,
                                 MsgIcon::Question, QStringLiteral("OK to Exit?"));
        if (answer == MsgResult::Yes) {
            const bool saved = state_.FilePath != kUnknownFile ? Save() : SaveFileAs();
            // A save that did not happen must not lose the document: the editor stays open.
            if (!saved) {
                event->ignore();
                return;
            }
        }
    }
    event->accept();
    // Unload: close the help window this editor opened, the picture window and the rest.
    services_.help.quit();
    ClosePictureWindow();
    if (list_)
        list_->close();
    if (size_)
        size_->close();
    QMainWindow::closeEvent(event);
}

// ---- File commands ----

bool MainWindow::saveHotSpotFile() {
    SaveOutcome outcome;
    {
        WaitCursor wait;
        const QSize box = pictureBoxSize();
        if (state_.ImagePath.empty())
            state_.ImagePath = std::string(IMAGE_PATH_CHARS, ' ');
        outcome = hse::SaveHotSpotFile(state_, state_.FilePath, box.width(), box.height());
    }
    for (int error : outcome.errors)
        services_.boxes.show(Q(SaveErrorMessage(error)), MsgButtons::OK, MsgIcon::None);
    if (outcome.written)
        setCaption(Q(state_.AppTitle) + QStringLiteral("    ") + Q(state_.FilePath));
    return outcome.written && outcome.errors.empty();
}

bool MainWindow::Save() {
    if (state_.FilePath.empty() || state_.FilePath == kUnknownFile)
        return SaveFileAs();
    return saveHotSpotFile();
}

bool MainWindow::SaveFileAs() {
    for (;;) {
        const std::optional<QString> chosen = services_.files.save(Q(state_.FilePath), kHspFilter);
        if (!chosen || chosen->isEmpty())
            return false;
        QString path = *chosen;
        const QString lastFour = path.right(4);
        if (lastFour.toUpper() != QLatin1String(".HSP") && !lastFour.contains(QLatin1Char('.')))
            path += QStringLiteral(".HSP");
        if (FileExists(S(path))) {
            const MsgResult answer = services_.boxes.show(
                QStringLiteral("Do you want to replace the existing ") + *chosen + QLatin1Char('?'),
                MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Save As"));
            if (answer == MsgResult::Cancel)
                return false;
            if (answer == MsgResult::No)
                continue;
        }
        state_.FilePath = S(path);
        return saveHotSpotFile();
    }
}

void MainWindow::NewFile() {
    if (state_.Modified) {
        const MsgResult answer = services_.boxes.show(
            QStringLiteral(
                "Would you like to save the last HotSpot File before creating a new one?"),
            MsgButtons::YesNo, MsgIcon::Question);
        // A save that did not happen stops New, so the unsaved document is not thrown away.
        if (answer == MsgResult::Yes && !Save())
            return;
        ClearHotSpots(state_);
    }
    state_.FilePath = kUnknownFile;
    state_.SelectedIndex = -1;

    const bool hasPicture = pictureBox() && QVImage::handleOf(pictureBox()->picture()) != 0;
    newOptions_->option2()->setEnabled(hasPicture);
    if (!hasPicture)
        ClosePictureWindow();
    newOptions_->exec();

    if (newOptions_->option1()->isChecked()) {
        state_.Modified = false;
        ClearHotSpots(state_);
        LoadImage();
        return;
    }
    if (!newOptions_->option3()->isChecked())
        return;
    setImageLabel(QString());
    SetButtonState(true, ToolButton::Create);
    SetButtonState(false, ToolButton::Test);
    SetButtonState(false, ToolButton::Inspect);
    action("mnuInspectHotSpots")->setEnabled(false);
    action("mnuTestHotSpots")->setEnabled(false);
    setCaption(Q(state_.AppTitle) + QLatin1Char(' ') + QCoreApplication::applicationDirPath() +
               QLatin1Char('/') + Q(state_.FilePath));
    if (state_.NumHotSpots() > 0 || state_.Modified) {
        if (services_.boxes.show(
                QStringLiteral("Do you wish to remove the previous HotSpot information."),
                MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
            ClearHotSpots(state_);
    }
    ShowSizeDialog();
}

void MainWindow::OpenHotSpotFile() {
    bool clearFirst = false;
    if (state_.Modified) {
        const MsgResult answer =
            services_.boxes.show(QStringLiteral("Do you want to save changes to ") +
                                     Q(state_.FilePath) + QLatin1Char('?'),
                                 MsgButtons::YesNoCancel, MsgIcon::Question,
                                 QStringLiteral("Save Previous HotSpot File?"));
        if (answer == MsgResult::Cancel)
            return;
        if (answer == MsgResult::Yes && !Save())
            return;
        clearFirst = true;
    }
    const std::optional<QString> chosen = services_.files.open(QString(), kHspFilter);
    if (!chosen || chosen->isEmpty())
        return;
    const std::string path = Trim(S(*chosen));
    if (!FileExists(path)) {
        services_.boxes.show(QStringLiteral("File ") + *chosen + QStringLiteral(" not found."),
                             MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Open File"));
        return;
    }
    // Only now that a file was chosen and found does the current table go.
    if (clearFirst)
        ClearHotSpots(state_);
    state_.FilePath = path;

    int error = 0;
    {
        WaitCursor wait;
        error = ReadHotSpotFile(state_, path);
        if (error == 0) {
            setCaption(Q(state_.AppTitle) + QStringLiteral("    ") + Q(state_.FilePath));
            PictureWindow* window = ensurePictureWindow();
            PictureBox* box = window->pictureBox();
            box->setBoxSize(state_.AreaWidth, state_.AreaHeight);
            QVImage* decoder = window->decoder();
            decoder->setPath(QString());
            box->setPicture(decoder->picture());
            if (QVImage::handleOf(decoder->picture()) == 0)
                window->setWindowTitle(QStringLiteral(" "));
            // One decode serves both ways in: bitmaps are read by the same loader either way.
            const QString image = Q(Trim(state_.ImagePath));
            if (IsBitmapPath(image)) {
                DecodeResult r = LoadPicture(image);
                decoder->setPicture(r.ok() ? r.image : QImage());
            } else {
                decoder->setPath(image);
            }
            box->setPicture(decoder->picture());
            setImageLabel(QVImage::handleOf(box->picture()) != 0 ? image : QString());
            QCoreApplication::processEvents();
            FitPictureWindow();
            action("mnuNew")->setEnabled(true);
            state_.SelectedIndex = 0;
            if (state_.NumHotSpots() > 0) {
                SetButtonState(true, ToolButton::Inspect);
                SetButtonState(true, ToolButton::Test);
                action("mnuInspectHotSpots")->setEnabled(true);
                action("mnuTestHotSpots")->setEnabled(true);
            }
            SetButtonState(true, ToolButton::Create);
            SetButtonState(true, ToolButton::SaveFile);
            for (const char* name : {"mnuCreateHotSpot", "mnuSaveFile", "mnuSaveAs"})
                action(name)->setEnabled(true);
            state_.Drawing = false;
        }
    }
    if (error != 0) {
        services_.boxes.show(
            QStringLiteral("An error occurred opening ") + *chosen + QLatin1Char('.'),
            MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Open File"));
        // A later save of what was read goes through Save As.
        state_.FilePath = kUnknownFile;
        NewFile();
    }
}

// ---- Inspector ----

void MainWindow::StartInspect() {
    setMode("INSPECT");
    if (PictureBox* box = pictureBox())
        box->SetPointer(PointerShape::Default);
    delete list_;
    list_ = new HotSpotListWindow(services_.help);
    list_->setWindowTitle(QStringLiteral("Hotspot Inspector"));
    list_->fill(state_.HotSpots);
    state_.SelectedIndex = -1;
    list_->changeButton()->setEnabled(false);
    list_->deleteButton()->setEnabled(false);
    list_->details()->hide();

    // Beside the picture window, or near the screen's left edge when it would not fit there.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    int right = 0;
    if (picture_)
        right = picture_->mapToGlobal(QPoint(picture_->width(), 0)).x();
    const int left = right > screen.width() - list_->width() ? 500 / kTwips : right;
    list_->move(left, (screen.height() - list_->height()) / 2);

    connect(list_, &HotSpotListWindow::lineClicked, this, [this](int row) {
        ClearPicture();
        state_.SelectedIndex = row;
        if (row < 0 || row >= state_.NumHotSpots())
            return;
        const HotSpotType& h = state_.HotSpots[row];
        if (PictureBox* box = pictureBox())
            DrawPolygon(*box, h.Points.data(), qMin<int>(h.NumPoints, MAX_POINTS + 1) - 1, false);
        list_->okButton()->setEnabled(true);
        list_->showDetails(Q(PlainText(h.ID)), Q(PlainText(h.Priority)), h.Enabled);
        if (state_.CurrentMode == "INSPECT") {
            list_->changeButton()->setEnabled(true);
            list_->deleteButton()->setEnabled(true);
            list_->details()->show();
        }
    });
    connect(list_, &HotSpotListWindow::lineDoubleClicked, this,
            [this](int row) { state_.SelectedIndex = row; });
    connect(list_, &HotSpotListWindow::deleteClicked, this, [this] {
        if (state_.SelectedIndex < 0 || state_.SelectedIndex >= state_.NumHotSpots())
            return;
        const QString name = Q(Trim(state_.HotSpots[state_.SelectedIndex].Name));
        if (services_.boxes.show(
                QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?'),
                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Warning!")) != MsgResult::Yes)
            return;
        DeleteHotSpot(state_, state_.SelectedIndex);
        if (state_.NumHotSpots() == 0)
            EmptyTableReaction();
        list_->fill(state_.HotSpots);
        state_.SelectedIndex = -1;
        list_->changeButton()->setEnabled(false);
        list_->deleteButton()->setEnabled(false);
        list_->details()->hide();
        list_->showDetails(QString(), QString(), list_->enabledBox()->isChecked());
        ClearPicture();
    });
    connect(list_, &HotSpotListWindow::changeClicked, this, [this] {
        if (state_.SelectedIndex < 0 || state_.SelectedIndex >= state_.NumHotSpots())
            return;
        {
            const HotSpotType& h = state_.HotSpots[state_.SelectedIndex];
            HotSpotDialog dialog(state_, services_.boxes, services_.help, list_);
            dialog.setFields(Q(h.Name), h.Enabled, Q(SignedText(h.Priority)), Q(SignedText(h.ID)));
            dialog.exec();
        }
        const HotSpotType copy = state_.HotSpots[state_.SelectedIndex];
        DeleteHotSpot(state_, state_.SelectedIndex);
        if (state_.NumHotSpots() == 0)
            EmptyTableReaction();
        AddHotSpot(state_, copy);
        list_->fill(state_.HotSpots);
        state_.SelectedIndex = -1;
        for (int i = 0; i < state_.NumHotSpots(); ++i)
            if (state_.HotSpots[i].ID == copy.ID)
                state_.SelectedIndex = i;
        list_->selectLine(state_.SelectedIndex);
        if (state_.SelectedIndex >= 0) {
            const HotSpotType& h = state_.HotSpots[state_.SelectedIndex];
            list_->showDetails(Q(SignedText(h.ID)), Q(SignedText(h.Priority)), h.Enabled);
        }
    });
    connect(list_, &HotSpotListWindow::okClicked, this, &MainWindow::finishInspect);

    list_->show();
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
        SetButtonState(false, ToolButton(i));
    setEnabled(false);
}

void MainWindow::finishInspect() {
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
        SetButtonState(true, ToolButton(i));
    setEnabled(true);
    ClearPicture();
    state_.SelectedIndex = list_ ? list_->selectedLine() : -1;
    if (list_) {
        list_->hide();
        list_->deleteLater();
    }
    setMode("NONE");
}

}  // namespace hse
