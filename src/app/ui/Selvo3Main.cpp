#include "app/ui/Selvo3Main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextCursor>

#include "app/MainCommands.h"
#include "app/ReportPad.h"
#include "app/Workspace.h"
#include "app/ui/About.h"
#include "app/ui/MenuWiring.h"
#include "app/ui/SizedFont.h"
#include "cell/ui/FrmRefine.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/UiMetrics.h"
#include "rietveld/ui/FrmKestrinmain.h"

namespace orvel {

namespace {

// The text box shows line breaks only; the pad's own text keeps its CR LF.
QString ViewText(std::string_view s) {
    QString q = toQ(s);
    q.remove(QLatin1Char('\r'));
    return q;
}

}  // namespace

Selvo3Main::Selvo3Main(Workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
    setObjectName("Selvo3Main");
    setWindowTitle(toQ(kProgramTitle));
    setFont(SizedFont(FixedPitchFont(), 9));
    move(twipsToPixels(2424), twipsToPixels(636));
    resize(twipsToPixels(7008), twipsToPixels(3168));
    quitProgram_ = [] { QCoreApplication::exit(0); };
    timerSplash_.setObjectName("timerSplash");
    connect(&timerSplash_, &QTimer::timeout, this, [this] {
        if (splash_) splash_->close();
        splash_ = nullptr;
        timerSplash_.stop();
    });

    buildMenus();
    buildReportPad();
    buildCalculator();
    formLoad();
    ConnectSubsystemMenus(*this, ws_);
}

Selvo3Main::~Selvo3Main() {
    ws_.pad.setListener(nullptr);
}

QAction* Selvo3Main::menuAction(std::string_view name) const {
    return findChild<QAction*>(toQ(name));
}

void Selvo3Main::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(toQ(caption));
        a->setObjectName(name);
        return a;
    };
    auto menu = [](auto* parentMenu, const char* name, const char* caption) {
        QMenu* m = parentMenu->addMenu(toQ(caption));
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    auto command = [&](const char* name, const char* caption) {
        QAction* a = bar->addAction(toQ(caption));
        a->setObjectName(name);
        return a;
    };

    QMenu* file = menu(bar, "mnuFile", "&File");
    QMenu* open = menu(file, "mnuOpen", "&Open");
    item(open, "mnuDbws", "&Dbws file");
    item(open, "mnuGsasESD", "Gsas - CW &ESD");
    item(open, "mnuGsasSTD", "&Gsas - CW STD");
    item(open, "mnuOpenLHPM", "LHPM file");
    item(open, "mnuPhilips", "&Philips PC-UDF");
    item(open, "mnuPhilipsBinary", "Philips RD/SD, binary");
    item(open, "mnuRiet7", "&Riet7 data file");
    item(open, "mnuScintag", "Scintag data");
    item(open, "mnuSiemens", "&Siemens, ascii");
    item(open, "mnuOpenSietronics", "Sietronics - CPI");
    item(open, "mnuWppf", "&Wppf/Profit");
    open->addSeparator();
    QMenu* line = menu(open, "mnuLine", "&Line");
    item(line, "mnuAscii1", "the first value, as Y");
    item(line, "mnuAscii2", "the first 2 values, as XY");
    item(line, "mnuAscii3", "the first 3 values, as XYZ");
    item(open, "mnuY", "&Y - free ascii");
    item(open, "mnuXY", "&X, Y - free ascii");
    item(open, "mnuXYZ", "X, Y, &Z - free ascii");
    open->addSeparator();
    item(open, "mnumxp18", "&MXP18 (unix), binary");
    item(open, "mnuMacScience", "MAC Science (Win NT), binary");
    open->addSeparator();
    item(open, "mOpenCustom", "Custom");  // no command by design

    QMenu* save = menu(file, "mnuSave", "&Save as");
    item(save, "mnuSaveDbws", "&Dbws file");
    item(save, "mnuSaveGsasESD", "Gsas - CW &ESD");
    item(save, "mnuSaveGsasSTD", "&Gsas - CW STD");
    item(save, "mnuSaveLHPM", "LHPM file");
    item(save, "mnuSavePhilips", "&Philips UDF");
    item(save, "mnuSaveRiet", "&Riet7 file");
    item(save, "mnuSaveScintag", "Scintag");
    item(save, "mnuSaveSiemens", "&Siemens");
    item(save, "mnuSaveSietronics", "Sietronics - &CPI");
    item(save, "mnuSaveWppf1", "Wppf/Profit &1");
    item(save, "mnuSaveWppf2", "Wppf/Profit &2");
    save->addSeparator();
    item(save, "mnuSaveY", "&Y - ascii");
    item(save, "mnuSaveXY", "&X, Y - ascii");
    item(save, "mnuSaveXYZ", "X, Y, &Z - ascii");
    save->addSeparator();
    item(save, "mnuExportDplot", "a DPLOT file");
    file->addSeparator();
    connect(item(file, "mnuSaveReportPad", "Save report pad"), &QAction::triggered, this,
            &Selvo3Main::mnuSaveReportPad_Click);
    connect(item(file, "mnuShellNotepad", "Shell to &Notepad"), &QAction::triggered, this,
            &Selvo3Main::mnuShellNotepad_Click);
    file->addSeparator();
    connect(item(file, "mnuQuit", "&Quit"), &QAction::triggered, this, &Selvo3Main::mnuQuit_Click);

    QMenu* header = menu(bar, "mnuHeader", "Header");
    item(header, "mnuWithout", "I &don't have a header");
    item(header, "mnuIgnore", "&Ignore first: none");

    command("mnuGraphic", "&Graphic ");
    connect(command("mnuRefine", "&UnitCell"), &QAction::triggered, this,
            &Selvo3Main::mnuRefine_Click);
    connect(command("mnuRietveld", "&Rietveld"), &QAction::triggered, this,
            &Selvo3Main::mnuRietveld_Click);

    QMenu* tools = menu(bar, "mnuTools", "&Tools");
    item(tools, "mnuHstdmpold", "Read &HSTDMP from GSAS lst file");
    item(tools, "mnu_reflist", "Read REFLIST from &GSAS/rfl file ");
    tools->addSeparator();
    QAction* compute = item(tools, "mnuCompute", "&Compute &d/angle");
    compute->setCheckable(true);
    connect(compute, &QAction::triggered, this, &Selvo3Main::mnuCompute_Click);
    tools->addSeparator();
    item(tools, "mnuRemovechars", "Remove strange characters");
    item(tools, "mnuTruncate", "Truncate data");
    item(tools, "mnuSwap", "&Swap X, Y");
    tools->addSeparator();
    QAction* report = item(tools, "mnuReport", "Show &report ");
    report->setCheckable(true);
    report->setChecked(true);
    connect(report, &QAction::triggered, this, &Selvo3Main::mnuReport_Click);
    connect(item(tools, "mnuClearReport", "&Clear report"), &QAction::triggered, this,
            &Selvo3Main::mnuClearReport_Click);

    QMenu* help = menu(bar, "mnuHelp", "&Help");
    connect(item(help, "mnuAbout", "&About"), &QAction::triggered, this,
            &Selvo3Main::mnuAbout_Click);
    help->addSeparator();
    connect(item(help, "mnuContents", "&Contents - pdb file"), &QAction::triggered, this,
            &Selvo3Main::mnuContents_Click);
    connect(item(help, "mnuWWW", "Author &WWW page"), &QAction::triggered, this,
            &Selvo3Main::mnuWWW_Click);
    connect(item(help, "mWWWCCp14", "CCP14 homepage"), &QAction::triggered, this,
            &Selvo3Main::mWWWCCp14_Click);
}

void Selvo3Main::buildReportPad() {
    auto* central = new QWidget(this);
    central->setObjectName("central");
    setCentralWidget(central);
    central->installEventFilter(this);

    txtraport_ = new QPlainTextEdit(central);
    txtraport_->setObjectName("txtraport");
    txtraport_->setReadOnly(true);
    txtraport_->setFont(SizedFont(FixedPitchFont(), 8.4));
    txtraport_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtraport_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtraport_->setUndoRedoEnabled(false);
    txtraport_->setPlainText(ViewText(ws_.pad.text()));

    ws_.pad.setListener([this](std::string_view text, bool replacedWhole) {
        if (replacedWhole) {
            txtraport_->setPlainText(ViewText(text));
        } else {
            QTextCursor end(txtraport_->document());
            end.movePosition(QTextCursor::End);
            end.insertText(ViewText(text));
        }
        txtraport_->verticalScrollBar()->setValue(txtraport_->verticalScrollBar()->maximum());
    });
}

void Selvo3Main::buildCalculator() {
    frameCompute_ = new QGroupBox(QStringLiteral("Compute d/angle"), centralWidget());
    frameCompute_->setObjectName("FrameCompute");
    frameCompute_->setToolTip(QStringLiteral("Choose wavelength and input either d or angle."));
    frameCompute_->setFont(SizedFont(GeneralFont(), 7.8));
    frameCompute_->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(4335),
                               twipsToPixels(2895));
    frameCompute_->hide();

    const int boxWidth = twipsToPixels(1695), rowHeight = twipsToPixels(315);
    combo_ = new QComboBox(frameCompute_);
    combo_->setObjectName("Combo");
    combo_->setEditable(false);
    combo_->setToolTip(QStringLiteral("Select radiation"));
    combo_->setGeometry(twipsToPixels(240), twipsToPixels(600), twipsToPixels(1935), rowHeight);
    txt_ = new QLineEdit(frameCompute_);
    txt_->setObjectName("txt");
    txt_->setGeometry(twipsToPixels(2400), twipsToPixels(600), boxWidth, rowHeight);

    auto* line1 = new QFrame(frameCompute_);
    line1->setObjectName("Line1");
    line1->setFrameShape(QFrame::HLine);
    line1->setGeometry(twipsToPixels(240), twipsToPixels(1200), twipsToPixels(3720), 2);

    auto* label0 = new QLabel(QStringLiteral(" d /Angst."), frameCompute_);
    label0->setObjectName("Label1_0");
    label0->setGeometry(twipsToPixels(240), twipsToPixels(1560), twipsToPixels(1935), rowHeight);
    text1_ = new QLineEdit(frameCompute_);
    text1_->setObjectName("Text1");
    text1_->setGeometry(twipsToPixels(2400), twipsToPixels(1560), boxWidth, rowHeight);
    auto* label1 = new QLabel(QStringLiteral("2theta /deg."), frameCompute_);
    label1->setObjectName("Label1_1");
    label1->setGeometry(twipsToPixels(240), twipsToPixels(2040), twipsToPixels(1935), rowHeight);
    text2_ = new QLineEdit(frameCompute_);
    text2_->setObjectName("Text2");
    text2_->setGeometry(twipsToPixels(2400), twipsToPixels(2040), boxWidth, rowHeight);

    combo_->installEventFilter(this);
    connect(combo_, &QComboBox::activated, this, [this] { combo_Click(); });
    connect(text1_, &QLineEdit::textEdited, this, [this] {
        ws_.ports.events.letRepaint();
        calculator_.d = fromQ(text1_->text());
        calculator_.dTyped();
        showCalculator();
    });
    connect(text2_, &QLineEdit::textEdited, this, [this] {
        ws_.ports.events.letRepaint();
        calculator_.twoTheta = fromQ(text2_->text());
        calculator_.twoThetaTyped();
        showCalculator();
    });
    connect(txt_, &QLineEdit::textEdited, this, [this] {
        ws_.ports.events.letRepaint();
        calculator_.wavelength = fromQ(txt_->text());
        calculator_.wavelengthTyped();
        showCalculator();
    });
}

// Writes the calculator's texts into its boxes; a box that already shows its text is left alone
// so that the one being typed in keeps its cursor.
void Selvo3Main::showCalculator() {
    auto put = [](QLineEdit* box, const std::string& text) {
        const QString q = toQ(text);
        if (box->text() != q) box->setText(q);
    };
    put(txt_, calculator_.wavelength);
    put(text1_, calculator_.d);
    put(text2_, calculator_.twoTheta);
    if (combo_->currentIndex() != calculator_.radiationIndex) {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(calculator_.radiationIndex);
    }
}

// The radiation list was clicked or got the focus.
void Selvo3Main::combo_Click() {
    ws_.ports.events.letRepaint();
    calculator_.wavelength = fromQ(txt_->text());
    calculator_.d = fromQ(text1_->text());
    calculator_.twoTheta = fromQ(text2_->text());
    calculator_.radiationChosen(combo_->currentIndex());
    showCalculator();
}

bool Selvo3Main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        txtraport_->setGeometry(centralWidget()->rect());
    } else if (watched == combo_ && event->type() == QEvent::FocusIn) {
        combo_Click();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Selvo3Main::formLoad() {
    MainFormLoad(ws_, [this] {
        const QSignalBlocker block(combo_);
        combo_->clear();
        for (const RadiationLine& r : RadiationTable)
            combo_->addItem(toQ(r.label));
        combo_->setCurrentIndex(0);
        calculator_ = Calculator{};
        calculator_.radiationChosen(0);
        showCalculator();
    });
    authorPageAddress_ = kAuthorPageAddress;
}

void Selvo3Main::startSplashTimer(QWidget* splash, int intervalMs) {
    splash_ = splash;
    timerSplash_.start(intervalMs);
    setEnabled(true);
}

void Selvo3Main::closeEvent(QCloseEvent* event) {
    if (ConfirmQuit(ws_)) {
        event->accept();
        quitProgram_();
    } else {
        event->ignore();
    }
}

void Selvo3Main::mnuQuit_Click() {
    if (ConfirmQuit(ws_)) quitProgram_();
}

void Selvo3Main::mnuReport_Click() {
    // The item's check mark has already been inverted by the click.
    ws_.ports.events.letRepaint();
    txtraport_->setVisible(menuAction("mnuReport")->isChecked());
}

void Selvo3Main::mnuCompute_Click() {
    ws_.ports.events.letRepaint();
    frameCompute_->setVisible(menuAction("mnuCompute")->isChecked());
    QAction* report = menuAction("mnuReport");
    if (report->isChecked()) report->trigger();
}

void Selvo3Main::mnuClearReport_Click() {
    ClearReport(ws_);
}

void Selvo3Main::mnuSaveReportPad_Click() {
    SaveReportPad(ws_);
}

void Selvo3Main::mnuShellNotepad_Click() {}

void Selvo3Main::mnuAbout_Click() {
    about().showWindow();
}

void Selvo3Main::mnuContents_Click() {
    HelpContents(ws_);
}

void Selvo3Main::mnuWWW_Click() {
    OpenAuthorPage(ws_, authorPageAddress_);
}

void Selvo3Main::mWWWCCp14_Click() {
    OpenOutsideSite(ws_);
}

void Selvo3Main::mnuRefine_Click() {
    AppendToReportPad(ws_, "Refine cell routine...");
    frmRefine().showWindow();
}

void Selvo3Main::mnuRietveld_Click() {
    frmKestrinmain().showWindow();
}

FrmRefine& Selvo3Main::frmRefine() {
    if (!frmRefine_) frmRefine_ = new FrmRefine(ws_, this);
    return *frmRefine_;
}

FrmKestrinmain& Selvo3Main::frmKestrinmain() {
    if (!frmKestrinmain_) frmKestrinmain_ = new FrmKestrinmain(ws_, this);
    return *frmKestrinmain_;
}

About& Selvo3Main::about() {
    if (!about_) {
        about_ = new About(this);
        connect(about_, &About::unloaded, this, [this] { show(); });
    }
    return *about_;
}

}  // namespace orvel
