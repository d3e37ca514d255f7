/*
 * Runs a chart settings dialog. Its left tree lists named sections, each node holding its settings
 * frame as user data, and the scroll area on the right shows one frame at a time. Derived dialogs
 * add sections in their constructors. The first show merges chart defaults, has every frame read
 * the chart's settings, fits the dialog to its largest page and marks it Ready. Frames send
 * previews and change notices back through signals. Apply gathers every frame's fragment in tree
 * order and applies them to the chart in one call, closing tells the main form how the session
 * ended, and a wheel filter keeps unfocused value controls from taking the page's scrolling.
 */
#include "ui/dialogs/DlgSettings.h"

#include "app/Templates.h"
#include "charts/ChrActivity.h"
#include "platform/UserDialogs.h"
#include "ui/KeyboardAccess.h"
#include "ui/dialogs/TemplateSectionsDialog.h"
#include "ui/frames/FrmSettings.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <exception>
#include <optional>

namespace {

// CheckSection appends '*' to invalid sections, so names are compared without it: "2*" is found as
// "2".
QString SectionName(const QTreeWidgetItem* item) {
    QString name = item->text(0);
    if (name.endsWith('*')) {
        name.chop(1);
    }
    return name;
}

} // namespace

// The event is posted, not sent, so each window handles it later from the event loop; settings
// dialogs answer it in event() with RefreshDatasets.
void BroadcastDatasetsChanged() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QApplication::postEvent(window, new QEvent(DatasetsChangedEvent));
    }
}

TSettingsDialog::TSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent)
    : QDialog(parent), Chart(chart), AppSettings(appSettings), ChartSettings(chart.SettingsHandle) {
    setWindowTitle(QStringLiteral("Settings"));
    setMinimumSize(MinimumDialogWidth, MinimumDialogHeight);

    auto* splitter = new QSplitter(Qt::Horizontal);
    Tree = new QTreeWidget(splitter);
    Tree->setObjectName(QStringLiteral("SettingsTreeView"));
    Tree->setHeaderHidden(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Panel = new QScrollArea(splitter);
    Panel->setObjectName(QStringLiteral("SettingsPanel"));
    Panel->setWidgetResizable(true);
    Panel->setContentsMargins(5, 5, 5, 5);
    // Wheel events over empty parts of the page reach eventFilter, which scrolls the panel.
    Panel->viewport()->installEventFilter(this);
    splitter->addWidget(Tree);
    splitter->addWidget(Panel);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({140, 434});

    SettingsBtn = new QPushButton(QStringLiteral("&Template\u2026"));
    SettingsBtn->setObjectName(QStringLiteral("SettingsBtn"));
    SettingsPopup = new QMenu(this);
    SettingsPopup->setObjectName(QStringLiteral("SettingsPopup"));
    // Each template action runs inside a try block, so an exception becomes an error message
    // instead of leaving the Qt slot.
    const auto addTemplateAction = [this](const char* name, const QString& caption, auto handler) {
        QAction* action = SettingsPopup->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [handler] {
            try {
                handler();
            } catch (const std::exception& error) {
                UserDialogs().ShowMessage(error.what(), "", TMessageKind::Error);
            }
        });
    };
    addTemplateAction("ImportAction", QStringLiteral("Import\u2026"), [this] { ImportTemplateClicked(); });
    addTemplateAction("ExportAction", QStringLiteral("Export\u2026"),
                      [this] { ExportTemplate(Chart, *AppSettings.Settings(), DialogSectionChooser(this)); });
    addTemplateAction("DefaultAction", QStringLiteral("Set as default\u2026"), [this] {
        SetTemplateAsDefault(Chart, *AppSettings.Settings(), DialogSectionChooser(this));
    });
    ApplyBtn = new QPushButton(QStringLiteral("&Apply"));
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* button : {SettingsBtn, ApplyBtn, OKBtn, CancelBtn}) {
        // No button becomes the default; keyPressEvent also stops Enter from pressing one.
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SettingsBtn);
    buttons->addStretch(1);
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    layout->addWidget(new QStatusBar);
    resize(MinimumDialogWidth, MinimumDialogHeight);

    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) {
            // The node text may carry '*', so the frame is looked up by the stripped name.
            ShowFrame(FindFrame(SectionName(item)));
        }
    });
    connect(SettingsBtn, &QPushButton::clicked, this,
            [this] { SettingsPopup->popup(SettingsBtn->mapToGlobal(QPoint(0, SettingsBtn->height()))); });
    connect(ApplyBtn, &QPushButton::clicked, this, [this] { ApplyClicked(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSettingsDialog::~TSettingsDialog() = default;

// The node goes last under its parent, or at the top level for a null parent. The frame is owned
// by the dialog and stays hidden until ShowFrame puts it in the panel. Its change signal drives
// FrameChanged, so every section shares one validity path.
QTreeWidgetItem* TSettingsDialog::AddSection(QTreeWidgetItem* parent, TSettingsFrame* frame,
                                             const QString& name) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
    item->setText(0, name);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(frame)));
    frame->setParent(this);
    frame->hide();
    // The keys of "Template…" and "Apply" work on every page.
    PrepareKeyboardAccess(frame, QStringLiteral("ta"));
    connect(frame, &TSettingsFrame::PreviewRequested, this, &TSettingsDialog::PreviewFragment);
    connect(frame, &TSettingsFrame::SectionChanged, this, &TSettingsDialog::FrameChanged);
    if (parent) {
        parent->setExpanded(true);
    }
    return item;
}

// The search is depth-first over the whole tree and returns the first match, so section names must
// be unique across all levels.
QTreeWidgetItem* TSettingsDialog::FindNode(const QString& name) const {
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        if (SectionName(*it) == name) {
            return *it;
        }
    }
    return nullptr;
}

TSettingsFrame* TSettingsDialog::FindFrame(const QString& name) const {
    const QTreeWidgetItem* node = FindNode(name);
    // This is null when no node has the name or the node holds no settings frame.
    return node ? qobject_cast<TSettingsFrame*>(node->data(0, Qt::UserRole).value<QObject*>()) : nullptr;
}

// A missing section counts as valid. Otherwise the node's text becomes the name with or without
// '*', so a section that turns valid loses its star.
bool TSettingsDialog::CheckSection(const QString& name) {
    QTreeWidgetItem* node = FindNode(name);
    TSettingsFrame* frame = FindFrame(name);
    if (!node || !frame) {
        return true;
    }
    const bool valid = frame->IsValid();
    node->setText(0, valid ? name : name + '*');
    return valid;
}

void TSettingsDialog::ShowFrame(TSettingsFrame* frame) {
    if (!frame || frame == Current) {
        return;
    }
    // The scroll area owns its widget: take the old frame out before another goes in.
    if (QWidget* previous = Panel->takeWidget()) {
        previous->hide();
        // takeWidget hands the frame back without deleting it; parenting it to the dialog again
        // keeps it alive for later showing.
        previous->setParent(this);
        previous->hide();
    }
    Panel->setWidget(frame);
    GuardWheel(frame);
    frame->show();
    // Current is set before the tree selection changes, so the currentItemChanged handler calls
    // ShowFrame again and returns at once.
    Current = frame;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).value<QObject*>() == frame && Tree->currentItem() != *it) {
            Tree->setCurrentItem(*it);
        }
    }
}

void TSettingsDialog::PreviewFragment(const std::string& json) {
    try {
        Chart.ApplySettings(json);
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(error.what(), "", TMessageKind::Error);
    }
    // Previewed runs even when the fragment was refused, so the log also shows what failed.
    Previewed();
}

// FormShow runs on the first show and not in the constructor, because derived dialogs add their
// sections only after the base constructor.
void TSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!Shown) {
        Shown = true;
        try {
            FormShow();
        } catch (const std::exception& error) {
            UserDialogs().ShowMessage(error.what(), "", TMessageKind::Error);
        }
    }
}

void TSettingsDialog::FormShow() {
    if (!AppSettings.IsObject(Keys::Application::Dialogs)) {
        // The dialogs object and the per-kind object must exist: StoreSize writes the size only
        // under an existing object.
        AppSettings.Set(Keys::Application::Dialogs, "{}");
    }
    const std::string sizeKey = MemberPath(Keys::Application::Dialogs, Chart.KindName);
    if (!AppSettings.IsObject(sizeKey)) {
        AppSettings.Set(sizeKey, "{}");
    }
    const std::string defaultsKey = MemberPath(Keys::Application::Charts, Chart.KindName);
    // Stored defaults apply only to a chart that cannot draw yet, which keeps a configured chart's
    // settings.
    if (!Chart.CanDraw() && AppSettings.IsObject(defaultsKey)) {
        // Defaults come from default.cfg, which may have been edited: refused ones leave the chart's own.
        const std::string defaults = AppSettings.Get(defaultsKey).AsString();
        if (const std::optional<std::string> refusal = SettingsRangeError(TSettingsHandle(defaults))) {
            UserDialogs().ShowMessage(*refusal, "", TMessageKind::Error);
        } else {
            Chart.MergeSettings(defaults);
        }
    }
    LoadFrames();
    if (PreselectedDataset != 0 && !Chart.CanDraw()) {
        Preselect(PreselectedDataset);
    }
    // The pages are filled now (series sections included), so their sizes are known.
    const QSize fitting = FittingSize();
    setMinimumWidth(fitting.width());
    // A stored size is never smaller than the fitting one: stored 500×400 with fitting 600×380
    // gives 600×400.
    QSize size = fitting;
    if (AppSettings.Exists(MemberPath(sizeKey, Keys::DialogSize::Height)) &&
        AppSettings.Exists(MemberPath(sizeKey, Keys::DialogSize::Width))) {
        size = QSize(AppSettings.Get(MemberPath(sizeKey, Keys::DialogSize::Width)).AsInteger(),
                     AppSettings.Get(MemberPath(sizeKey, Keys::DialogSize::Height)).AsInteger())
                   .expandedTo(fitting);
    }
    resize(size);
    Ready = true;
    UpdateValidity();
    // This snapshot lets reject tell whether the chart ended where it started.
    OpenedSettings = Chart.Settings.ToText();
}

// The page size is the largest size hint of all frames, not only the shown one. The space around
// it is the dialog's current size minus the panel's size, plus the panel frame and a scroll bar.
// The result is at least the minimum dialog size and at most nine tenths of the screen's available
// area.
QSize TSettingsDialog::FittingSize() {
    QSize page;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        if (auto* frame = qobject_cast<TSettingsFrame*>((*it)->data(0, Qt::UserRole).value<QObject*>())) {
            page = page.expandedTo(frame->sizeHint());
        }
    }
    // Activating the layout first makes size() and Panel->size() current before they are
    // subtracted.
    layout()->activate();
    // Room for the tree, the buttons, the margins and a vertical scroll bar around the page.
    const int scrollBar = Panel->verticalScrollBar()->sizeHint().width();
    const QSize around =
        size() - Panel->size() + QSize(2 * Panel->frameWidth() + scrollBar, 2 * Panel->frameWidth());
    QSize fitting = (page + around).expandedTo(QSize(MinimumDialogWidth, MinimumDialogHeight));
    if (const QScreen* shown = screen()) {
        fitting = fitting.boundedTo(shown->availableGeometry().size() * 9 / 10);
    }
    return fitting;
}

void TSettingsDialog::LoadFrames() {
    if (!ChartSettings.Settings()) {
        // This is thrown before any frame reads; showEvent reports it as a message.
        throw std::runtime_error("No settings found");
    }
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        if (auto* frame = qobject_cast<TSettingsFrame*>((*it)->data(0, Qt::UserRole).value<QObject*>())) {
            frame->ReadSettings(ChartSettings);
            frame->Loaded = true;
        }
    }
}

void TSettingsDialog::ReloadFrames() {
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        if (auto* frame = qobject_cast<TSettingsFrame*>((*it)->data(0, Qt::UserRole).value<QObject*>())) {
            // The frames read again with Loaded false, as at their first load; LoadFrames sets it
            // back.
            frame->Loaded = false;
        }
    }
    LoadFrames();
    UpdateValidity();
}

void TSettingsDialog::ImportTemplateClicked() {
    if (ImportTemplateCommand(Chart)) {
        ReloadFrames();
    }
}

bool TSettingsDialog::Apply(bool final) {
    // All frames' fragments are merged into one object and applied in a single call, so the chart
    // sees them together.
    const TBusyCursor busy;
    TSettingsFragment all;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        if (auto* frame = qobject_cast<TSettingsFrame*>((*it)->data(0, Qt::UserRole).value<QObject*>())) {
            all.Append(frame->GetFragment());
        }
    }
    try {
        Chart.ApplySettings(all.Object());
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(error.what(), "", TMessageKind::Error);
        return false;
    }
    // A direct call runs the main form's update before Apply returns; "Finished" marks the OK
    // path.
    SendUpdateChart(final ? "Finished" : "", Qt::DirectConnection);
    return true;
}

void TSettingsDialog::ApplyClicked() {
    Apply(false);
}

void TSettingsDialog::EnableConfirm(bool enabled) {
    OKBtn->setEnabled(enabled);
    ApplyBtn->setEnabled(enabled);
}

void TSettingsDialog::accept() {
    // Closed stops a second close. The button check keeps invalid sections from being accepted
    // another way, and a failed apply leaves the dialog open.
    if (Closed || !OKBtn->isEnabled() || !Apply(true)) {
        return;
    }
    Closed = true;
    StoreSize();
    QDialog::accept();
}

void TSettingsDialog::reject() {
    if (Closed) {
        return;
    }
    Closed = true;
    // Previews and Apply change the chart, so any of them makes this "Finished". An empty
    // snapshot, when FormShow did not finish, also counts as changed.
    const bool unchanged = !OpenedSettings.empty() && Chart.Settings.ToText() == OpenedSettings;
    // Queued, so the main form updates after the dialog has closed.
    SendUpdateChart(unchanged ? "Finished,Unchanged" : "Finished", Qt::QueuedConnection);
    StoreSize();
    QDialog::reject();
}

void TSettingsDialog::StoreSize() {
    const std::string key = MemberPath(Keys::Application::Dialogs, Chart.KindName);
    if (AppSettings.IsObject(key)) {
        AppSettings.Set(MemberPath(key, Keys::DialogSize::Height), std::to_string(height()));
        AppSettings.Set(MemberPath(key, Keys::DialogSize::Width), std::to_string(width()));
    }
}

// Only the first top-level window named "MainForm" is called; without one nothing happens.
void TSettingsDialog::SendUpdateChart(const std::string& text, Qt::ConnectionType connection) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("MainForm")) {
            QMetaObject::invokeMethod(window, "UpdateChart", connection,
                                      Q_ARG(QString, QString::fromStdString(text)));
            return;
        }
    }
}

void TSettingsDialog::keyPressEvent(QKeyEvent* event) {
    // Enter commits the value of the field that has it; it must not press a button as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TSettingsDialog::event(QEvent* event) {
    if (event->type() == DatasetsChangedEvent) {
        // This is the event posted by BroadcastDatasetsChanged.
        RefreshDatasets();
        return true;
    }
    return QDialog::event(event);
}

bool TSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // The wheel scrolls the panel when it turns over the page itself, or over a guarded control or
    // list viewport without focus. The event is always consumed here, so the control never
    // changes. One event moves three single steps whatever its size: angleDelta y = 120 moves the
    // vertical bar up three steps. Shift picks the horizontal bar.
    if (event->type() == QEvent::Wheel && (watched == Panel->viewport() || !HasFocus(watched))) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const int steps = delta.y() != 0 ? delta.y() : delta.x();
        if (steps != 0) {
            QScrollBar* bar = wheel->modifiers() & Qt::ShiftModifier ? Panel->horizontalScrollBar()
                                                                     : Panel->verticalScrollBar();
            bar->setValue(bar->value() + (steps > 0 ? -3 : 3) * bar->singleStep());
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSettingsDialog::GuardWheel(QWidget* frame) {
    // A value control takes the wheel only once the user has given it focus: before that, the wheel
    // meant for the page would change a colour or a number in passing.
    for (QWidget* child : frame->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractSpinBox*>(child)) {
            // StrongFocus takes away wheel focus, so turning the wheel over a control cannot give
            // it focus and then change it.
            child->setFocusPolicy(Qt::StrongFocus);
            child->installEventFilter(this);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(child)) {
            // Item views receive the wheel on their viewport, so the filter goes there.
            view->viewport()->installEventFilter(this);
        }
    }
}

bool TSettingsDialog::HasFocus(const QObject* watched) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget) {
        // An object that is not a widget counts as focused, so its wheel events pass through
        // unchanged.
        return true;
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget->parentWidget());
        view && view->viewport() == widget) {
        // A viewport has no focus of its own; its view's focus decides.
        widget = view;
    }
    return widget->hasFocus();
}
