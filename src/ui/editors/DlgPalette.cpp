/*
 * Builds the palette editing dialog and the TPaletteImage strips it draws with. Each strip asks
 * for its entries, grey flag and selection through callbacks at paint time, so it always shows the
 * dialog's current Palette, Color1, Color2, FillMode and SelStart/SelEnd without being told of
 * changes; changing that state only needs an update() of the strip concerned. Mouse events on a
 * strip go back to the dialog: the main strip drives selection and colour picking, the two colour
 * strips open a colour chooser, and the preview ignores them. Buttons, Enter in the edit fields
 * and three shortcuts call the dialog's editing methods.
 */
#include "ui/editors/DlgPalette.h"
#include "app/editing/PaletteEditing.h"
#include "platform/UserDialogs.h"
#include "ui/KeyboardAccess.h"
#include "ui/QtColor.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

// A strip of palette entries (or one colour) with an optional caption lying on it; it hands mouse
// events to its owner.
class TPaletteImage : public QWidget {
public:
    // The callback receives every press, move, release and double-click; mouse tracking makes
    // moves arrive without a button held, so the owner can show hints while the pointer hovers.
    TPaletteImage(const QString& caption, std::function<void(QEvent*)> mouse)
        : Caption(caption), Mouse(std::move(mouse)) {
        setMouseTracking(true);
        setMinimumSize(60, 24);
    }
    // Called on every paint and must be set before the first one, since paintEvent calls it
    // unconditionally; the palette it returns has to stay alive until the paint finishes.
    std::function<const TPalette*()> Entries;
    // Optional: when unset or returning false, no grey band is drawn.
    std::function<bool()> Grey;
    // Optional: a pair with either value negative draws no frame.
    std::function<std::pair<int, int>()> Selection;

protected:
    // Splits the width among the entries through EntryPixels and fills each slice in its colour,
    // then draws the grey band, the selection frame and the caption, in that order, so each later
    // layer lies on top of the earlier ones.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const TPalette* palette = Entries();
        const int count = palette->Count();
        const int w = width();
        const int h = height();
        // Rounding up puts the grey band in the lower half: for h = 40 it starts at row 20 and is
        // 20 rows tall, and for h = 41 it starts at row 21 and is again 20 rows tall.
        const int greyTop = (h + 1) / 2;
        for (int i = 0; i < count; ++i) {
            const auto [left, right] = EntryPixels(i, w, count);
            const TColor colour = palette->GetColor(i);
            painter.fillRect(QRect(left, 0, right - left, h), QtColor(colour));
            if (Grey && Grey()) {
                painter.fillRect(QRect(left, greyTop, right - left, h - greyTop), QtColor(GreyOf(colour)));
            }
        }
        if (Selection) {
            const auto [first, last] = Selection();
            if (first >= 0 && last >= 0) {
                const auto [left, right] = SelectionFrame(first, last, w, count);
                // One pixel narrower and lower than the slices, so the right edge falls on column
                // right - 1 and the bottom edge on row h - 1, inside the widget.
                const QRect frame(left, 0, right - left - 1, h - 1);
                painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
                // A white dotted pass over a black solid one gives a frame that stands out on dark
                // and light entries alike.
                painter.drawRect(frame);
                painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
                painter.drawRect(frame);
            }
        }
        if (!Caption.isEmpty()) {
            // White on a black copy one pixel lower, readable on any colour.
            painter.setPen(Qt::black);
            painter.drawText(rect().translated(0, 1), Qt::AlignCenter, Caption);
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, Caption);
        }
    }
    // All four mouse events go to the same callback, which tells them apart by event type.
    void mousePressEvent(QMouseEvent* event) override { Mouse(event); }
    void mouseMoveEvent(QMouseEvent* event) override { Mouse(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Mouse(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Mouse(event); }

private:
    QString Caption;
    // Receives every mouse event; a callback that does nothing leaves the strip inert, as for the
    // preview.
    std::function<void(QEvent*)> Mouse;
};

namespace {

// The position in this array is cast to TPaletteFillMode when a radio is checked, and PresetFrom
// indexes ModeRadios by a cast fill mode, so the order must follow the enum's values 0 to 3.
const char* const ModeCaptions[4] = {"Solid", "RGB", "HSL CW", "HSL CCW"};
const char* const ModeNames[4] = {"SolidRadio", "RGBRadio", "ClockwiseRadio", "CounterClockwiseRadio"};
const char* const PaletteFilter = "Microsoft Palette file (*.pal)|*.pal";

// Empty for text that is not a whole number, such as "" or "3.5"; toInt reports the failure
// through ok.
std::optional<int> Integer(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

TPaletteDialog::TPaletteDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Palette"));
    // Makes a callback that hands out a one-entry palette holding the current value of the
    // referenced colour. The palette sits in a shared_ptr captured by the callback, so it lives as
    // long as the strip's std::function; it is rewritten on every paint, so a change to Color1 or
    // Color2 shows at the next repaint.
    const auto single = [](const TColor& colour) {
        return [&colour, palette = std::make_shared<TPalette>(1)]() {
            palette->SetColor(0, colour);
            return palette.get();
        };
    };

    // The main strip has no caption; its entries and selection are read straight from Palette,
    // SelStart and SelEnd at each paint.
    PaletteImage = new TPaletteImage(QString(), [this](QEvent* event) { PaletteMouse(event); });
    PaletteImage->setObjectName(QStringLiteral("PaletteImage"));
    PaletteImage->setMinimumHeight(40);
    PaletteImage->Entries = [this] { return &Palette; };
    // GreyCheck does not exist yet at this point; the lambda only reads it when the strip paints,
    // which happens after the constructor has created it.
    PaletteImage->Grey = [this] { return GreyCheck->isChecked(); };
    PaletteImage->Selection = [this] { return std::pair{SelStart, SelEnd}; };

    Count16Radio = new QRadioButton(QStringLiteral("16 colors"));

    Count16Radio->setObjectName(QStringLiteral("Count16Radio"));
    // 16 is the default size for Reset, matching the text put into CountEdit.
    Count16Radio->setChecked(true);
    Count256Radio = new QRadioButton(QStringLiteral("256 colors"));
    Count256Radio->setObjectName(QStringLiteral("Count256Radio"));
    CountCustomRadio = new QRadioButton;
    CountCustomRadio->setObjectName(QStringLiteral("CountCustomRadio"));
    CountEdit = new QLineEdit(QStringLiteral("16"));
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    ResetBtn = new QPushButton(QStringLiteral("Reset"));
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    auto* newBox = new QGroupBox(QStringLiteral(" New palette "));
    auto* newLayout = new QGridLayout(newBox);
    newLayout->addWidget(Count16Radio, 0, 0, 1, 2);
    newLayout->addWidget(Count256Radio, 1, 0, 1, 2);
    newLayout->addWidget(CountCustomRadio, 2, 0);
    newLayout->addWidget(CountEdit, 2, 1);
    newLayout->addWidget(ResetBtn, 3, 0, 1, 2);

    FromEdit = new QLineEdit;

    FromEdit->setObjectName(QStringLiteral("FromEdit"));
    ToEdit = new QLineEdit;
    ToEdit->setObjectName(QStringLiteral("ToEdit"));
    SelectBtn = new QPushButton(QStringLiteral("Select"));
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    UnselectBtn = new QPushButton(QStringLiteral("Unselect"));
    UnselectBtn->setObjectName(QStringLiteral("UnselectBtn"));
    auto* selectionBox = new QGroupBox(QStringLiteral(" Selection "));
    auto* selectionLayout = new QGridLayout(selectionBox);
    selectionLayout->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
    selectionLayout->addWidget(FromEdit, 0, 1);
    selectionLayout->addWidget(new QLabel(QStringLiteral("To")), 1, 0);
    selectionLayout->addWidget(ToEdit, 1, 1);
    selectionLayout->addWidget(SelectBtn, 2, 0);
    selectionLayout->addWidget(UnselectBtn, 2, 1);

    // Colour strips react only to the button release, so one click opens one colour chooser; the
    // inner lambda keeps a reference to the member colour it edits.
    const auto colourMouse = [this](TColor& colour) {
        return [this, &colour](QEvent* event) {
            if (event->type() == QEvent::MouseButtonRelease) {
                ChooseColor(colour);
            }
        };
    };
    Color1Panel = new TPaletteImage(QStringLiteral("Color 1"), colourMouse(Color1));
    Color1Panel->setObjectName(QStringLiteral("Color1Panel"));
    Color1Panel->Entries = single(Color1);
    Color2Panel = new TPaletteImage(QStringLiteral("Color 2"), colourMouse(Color2));
    Color2Panel->setObjectName(QStringLiteral("Color2Panel"));
    Color2Panel->Entries = single(Color2);
    SwapBtn = new QPushButton(QStringLiteral("\u2039-\u203a"));
    SwapBtn->setObjectName(QStringLiteral("SwapBtn"));
    // The preview takes no mouse input.
    PreviewImage = new TPaletteImage(QStringLiteral("Preview"), [](QEvent*) {});
    PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
    // One entry per pixel of the preview, whatever its width is at the time.
    PreviewImage->Entries = [this] {
        // For example a preview 200 pixels wide gets a 200-entry palette built from Color2 and
        // Color1 in the current mode; the max with 1 keeps a zero width from asking for an empty
        // palette.
        PreviewPalette = TPalette(std::max(PreviewImage->width(), 1), FillMode, Color2, Color1);
        return &PreviewPalette;
    };
    FillBtn = new QPushButton(QStringLiteral("Fill"));
    FillBtn->setObjectName(QStringLiteral("FillBtn"));
    auto* fillBox = new QGroupBox(QStringLiteral(" Color fill "));
    auto* fillLayout = new QGridLayout(fillBox);
    fillLayout->addWidget(Color1Panel, 0, 0);
    fillLayout->addWidget(SwapBtn, 0, 1);
    fillLayout->addWidget(Color2Panel, 0, 2);
    fillLayout->addWidget(new QLabel(QStringLiteral("(click to change colors)")), 1, 0, 1, 3);
    auto* modes = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        ModeRadios[i] = new QRadioButton(QString::fromLatin1(ModeCaptions[i]));
        ModeRadios[i]->setObjectName(QString::fromLatin1(ModeNames[i]));
        modes->addWidget(ModeRadios[i]);
        // Checking a radio sets FillMode to its index and redraws the preview only; the main
        // palette changes only through Fill or Reset.
        connect(ModeRadios[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                FillMode = static_cast<TPaletteFillMode>(i);
                PreviewImage->update();
            }
        });
    }
    ModeRadios[2]->setToolTip(QStringLiteral("Clockwise interpolation in HSL  color space"));
    ModeRadios[3]->setToolTip(QStringLiteral("Counterclockwise interpolation in HSL  color space"));
    // Checked after the connections above, so the toggled handler runs and FillMode and the
    // preview agree with this radio from the start.
    ModeRadios[1]->setChecked(true);
    fillLayout->addLayout(modes, 2, 0, 1, 3);
    fillLayout->addWidget(PreviewImage, 3, 0, 1, 3);
    fillLayout->addWidget(FillBtn, 4, 0, 1, 3);

    LoadBtn = new QPushButton(QStringLiteral("Load palette\u2026"));

    LoadBtn->setObjectName(QStringLiteral("LoadBtn"));
    SaveBtn = new QPushButton(QStringLiteral("Save palette\u2026"));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    GreyCheck = new QCheckBox(QStringLiteral("Enable greyscale preview"));
    GreyCheck->setObjectName(QStringLiteral("GreyCheck"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // With auto-default off, a focused button among these does not become the default button, so
    // Enter does not press it.
    for (QPushButton* button : {ResetBtn, SelectBtn, UnselectBtn, SwapBtn, FillBtn, LoadBtn, SaveBtn}) {
        button->setAutoDefault(false);
    }

    auto* groups = new QHBoxLayout;
    groups->addWidget(newBox);
    groups->addWidget(selectionBox);
    groups->addWidget(fillBox, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LoadBtn);
    bottom->addWidget(SaveBtn);
    bottom->addWidget(GreyCheck);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PaletteImage);
    layout->addLayout(groups);
    layout->addLayout(bottom);

    // Each shortcut is an action owned by and added to the dialog, so it fires while the dialog's
    // window is active, whichever child has focus.
    const auto addShortcut = [this](const char* keys, std::function<void()> handler) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    // Ctrl+A selects every entry, e.g. 0 to 15 for 16 entries; Ctrl+R reverses; Ctrl+T puts the
    // palette's text form on the clipboard.
    addShortcut("Ctrl+A", [this] { SelectRange(0, Palette.Count() - 1); });
    addShortcut("Ctrl+R", [this] { Reverse(); });
    addShortcut("Ctrl+T", [this] { UserDialogs().SetClipboardText(Palette.ToText()); });

    connect(ResetBtn, &QPushButton::clicked, this, [this] { Reset(); });
    connect(CountEdit, &QLineEdit::returnPressed, this, [this] { Reset(); });
    // Typing a size picks the custom radio, so Reset then uses the typed value.
    connect(CountEdit, &QLineEdit::textEdited, this, [this] { CountCustomRadio->setChecked(true); });
    connect(CountCustomRadio, &QRadioButton::clicked, this, [this] { CountEdit->setFocus(); });
    // Selects only when both fields hold whole numbers; the numbers are passed on without checking
    // them against the palette size.
    const auto select = [this] {
        const std::optional<int> from = Integer(FromEdit);
        const std::optional<int> to = Integer(ToEdit);
        if (from && to) {
            SelectRange(*from, *to);
        }
    };
    connect(SelectBtn, &QPushButton::clicked, this, select);
    connect(FromEdit, &QLineEdit::returnPressed, this, select);
    connect(ToEdit, &QLineEdit::returnPressed, this, select);
    connect(UnselectBtn, &QPushButton::clicked, this, [this] { Unselect(); });
    // The colours are taken by value, so passing them crossed swaps them.
    connect(SwapBtn, &QPushButton::clicked, this, [this] { SetColors(Color2, Color1); });
    connect(FillBtn, &QPushButton::clicked, this, [this] { Fill(); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadPalette(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SavePalette(); });
    // Only the main strip draws the grey band, so only it is repainted.
    connect(GreyCheck, &QCheckBox::toggled, PaletteImage, qOverload<>(&QWidget::update));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    PrepareKeyboardAccess(this);
}

void TPaletteDialog::keyPressEvent(QKeyEvent* event) {
    // Enter in the size and range fields builds or selects (their returnPressed did it); the line edit
    // passes the key on, and the dialog must not take it for OK.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QWidget* focus = focusWidget();
    if (enter && (focus == CountEdit || focus == FromEdit || focus == ToEdit)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPaletteDialog::PresetFrom(const TPalette& palette) {
    // The first entry becomes Color1 and the last Color2; with a 16-entry palette that reads
    // entries 0 and 15.
    SetColors(palette.GetColor(0), palette.GetColor(palette.Count() - 1));
    // Checking the radio runs its toggled handler, which sets FillMode and repaints the preview.
    ModeRadios[static_cast<int>(ClosestFillMode(palette))]->setChecked(true);
}

void TPaletteDialog::SetColors(TColor color1, TColor color2) {
    Color1 = color1;
    Color2 = color2;
    // The colour strips and the preview all read the colours at paint time, so all three are
    // repainted.
    Color1Panel->update();
    Color2Panel->update();
    PreviewImage->update();
}

void TPaletteDialog::ChooseColor(TColor& color) {
    if (const std::optional<std::uint32_t> chosen = UserDialogs().AskColor(color)) {
        // Only the low 24 bits are kept; the member was already written through the reference, so
        // SetColors with the current values serves to repaint.
        color = *chosen & 0xFFFFFF;
        SetColors(Color1, Color2);
    }
}

void TPaletteDialog::Reset() {
    int count = 16;
    if (Count256Radio->isChecked()) {
        count = 256;
    } else if (CountCustomRadio->isChecked()) {
        const std::optional<int> typed = ParsePaletteSize(CountEdit->text().toStdString());
        if (!typed) {
            // A size outside 2 to 1024 would read entry -1 or exhaust the memory: the previous one stays.
            CountEdit->setText(QString::number(Palette.Count()));
            return;
        }
        count = *typed;
    }
    // The size comes from the radios (16, 256 or the typed size) and the entries from FillMode and
    // the two colours; the selection is cleared because its indices may lie beyond the new size.
    Palette = TPalette(count, FillMode, Color2, Color1);
    Unselect();
}

void TPaletteDialog::Fill() {
    // The selection is passed in the order it was made, so SelStart may be greater than SelEnd;
    // with nothing selected, 0 and -1 are passed instead.
    if (SelStart >= 0 && SelEnd >= 0) {
        Palette.Fill(SelStart, SelEnd, FillMode, Color2, Color1);
    } else {
        Palette.Fill(0, -1, FillMode, Color2, Color1);
    }
    PaletteImage->update();
}

void TPaletteDialog::Reverse() {
    SetColors(Color2, Color1);
    ReverseEntries(Palette);
    PaletteImage->update();
}

// No bounds check: the values are stored as given and drawn by the strip; -1 in either means
// nothing is selected.
void TPaletteDialog::SelectRange(int first, int last) {
    SelStart = first;
    SelEnd = last;
    ShowSelection();
}

void TPaletteDialog::Unselect() {
    SelectRange(-1, -1);
}

void TPaletteDialog::ShowSelection() {
    const bool selected = SelStart >= 0 && SelEnd >= 0;
    // From always shows the lower index and To the higher, while SelStart and SelEnd keep the drag
    // order: a drag from 9 back to 4 shows From 4 and To 9.
    FromEdit->setText(selected ? QString::number(std::min(SelStart, SelEnd)) : QString());
    ToEdit->setText(selected ? QString::number(std::max(SelStart, SelEnd)) : QString());
    PaletteImage->update();
}

// While dragging the hint shows the whole range instead of the entry, e.g. SelStart 7 and SelEnd 3
// give "3–7", and equal ends give a single number.
QString TPaletteDialog::PaletteHint(int entry) const {
    if (!Dragging) {
        return QString::number(entry);
    }
    const int first = std::min(SelStart, SelEnd);
    const int last = std::max(SelStart, SelEnd);
    return first == last ? QString::number(first)
                         : QString::number(first) + QStringLiteral("\u2013") + QString::number(last);
}

void TPaletteDialog::PaletteMouse(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The entry under the pointer, from its x position, the strip's width and the palette size; it
    // is found for every event type because the hint needs it as well.
    const int entry =
        EntryAtPixel(static_cast<int>(mouse->position().x()), PaletteImage->width(), Palette.Count());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A left press starts a drag selection at the entry; a right press copies the entry's
        // colour into Color1 and keeps Color2.
        if (mouse->button() == Qt::LeftButton) {
            Dragging = true;
            SelectRange(entry, entry);
        } else if (mouse->button() == Qt::RightButton) {
            SetColors(Palette.GetColor(entry), Color2);
        }
        break;
    // Qt sends press, release, double-click, release for a double click, so the first press
    // selects one entry and the double-click then widens the selection to all entries without
    // starting a drag.
    case QEvent::MouseButtonDblClick:
        SelectRange(0, Palette.Count() - 1);
        break;
    case QEvent::MouseMove:
        if (Dragging) {
            // The start stays where the press was and only the end follows the pointer.
            SelectRange(SelStart, entry);
        }
        break;
    case QEvent::MouseButtonRelease:
        Dragging = false;
        break;
    default:
        break;
    }
    // The hint appears on every event, hovering included, since the strip has mouse tracking.
    QToolTip::showText(mouse->globalPosition().toPoint(), PaletteHint(entry), PaletteImage);
}

void TPaletteDialog::LoadPalette() {
    TFileDialogRequest request;
    request.Filter = PaletteFilter;
    request.DefaultExtension = "pal";
    // Only the first chosen file is read.
    const std::vector<std::string> files = UserDialogs().AskOpenFileNames(request);
    // A file that cannot be read in full leaves the palette being edited as it was.
    TPalette loaded;
    if (files.empty() || !loaded.LoadFromFile(files.front())) {
        return;
    }
    Palette = loaded;
    // The old selection is dropped, and the colours and fill mode are taken from the loaded
    // palette's ends and the mode closest to it.
    Unselect();
    PresetFrom(Palette);
}

void TPaletteDialog::SavePalette() {
    TFileDialogRequest request;
    request.Title = "Save palette as\u2026";
    request.Filter = PaletteFilter;
    request.DefaultExtension = "pal";
    // Nothing is written when the save dialog is cancelled.
    if (const std::optional<std::string> path = UserDialogs().AskSaveFileName(request)) {
        Palette.SaveToFile(*path);
    }
}
