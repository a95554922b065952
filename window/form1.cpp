// SPDX-License-Identifier: MIT
#include "form1.h"

#include "accessibility.h"
#include "application_icon.h"
#include "colour_value.h"
#include "entry.h"
#include "form.h"
#include "information_box.h"
#include "maximise_guard.h"
#include "scale_change_guard.h"
#include "strip.h"
#include "swatch.h"
#include "words.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace window {

namespace {

QRect pixelBox(const form::Box &twips)
{
    const form::Box box = form::inPixels(twips);
    return QRect(box.left, box.top, box.width, box.height);
}

QString fromU16(std::u16string_view text)
{
    return QString::fromStdU16String(std::u16string(text));
}

char16_t decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 ? point.front().unicode() : u'.';
}

QLabel *centredLabel(const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // The boxes are one line of a face whose line is 16 or 17 pixels high. A face with a taller
    // line (Noto Sans CJK JP: 24) would lose the bottoms of its glyphs, so the box grows to the
    // line around the same centre line; the rows are far enough apart for it.
    const int grow = std::max(0, label->fontMetrics().height() - geometry.height());
    label->setGeometry(geometry.adjusted(0, -grow / 2, 0, grow - grow / 2));
    return label;
}

QPushButton *button(const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    // A face whose kana are all full width (VL PGothic, Noto Sans CJK JP) sets "バージョン情報"
    // wider than the button leaves its text: it takes the largest smaller size that fits whole.
    for (QFont small = button->font();
            button->sizeHint().width() > button->width() && small.pixelSize() > 8;) {
        small.setPixelSize(small.pixelSize() - 1);
        button->setFont(small);
    }
    // Enter activates the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent,
            Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                    | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_mixer(*this, decimalSeparator())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromStdU16String(form::windowTitle()));
    setWindowIcon(applicationIcon());
    setFixedSize(pixelBox(form::ClientArea).size());
    // The window in the button face (filled by itself: a window's own fill is always Window).
    // The labels inherit the role, and with it the button text for their captions.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    MaximiseGuard::install(this);
    ScaleChangeGuard::install(this);

    installAccessibleInterfaces();
    createControls();
    connectEvents();
    m_mixer.Form_Load();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    // Made in the form's tab order: focus follows the order of creation (only the entries, the
    // strip and the button take it), and so does a screen reader's list of the controls.
    for (const form::Control &control : form::Controls) {
        const QRect box = pixelBox(control.twips);
        const QString text = fromU16(control.designText);
        const auto index = static_cast<std::size_t>(control.index);
        QWidget *made = nullptr;
        switch (control.kind) {
        case form::Kind::Label:
            made = centredLabel(text, box, this);
            (control.family == u"Label1" ? Label1.at(index) : Label2.at(index)) =
                    static_cast<QLabel *>(made);
            break;
        case form::Kind::Entry:
            made = Text1.at(index) = new Entry(text, this);
            made->setGeometry(box);
            break;
        case form::Kind::Swatch:
            made = Picture1.at(index) = new Swatch(this);
            made->setGeometry(box);
            break;
        case form::Kind::Strip:
            made = Picture2 = new Strip(this);
            made->setGeometry(box);
            break;
        case form::Kind::Button:
            made = Command1 = button(text, box, this);
            break;
        }
        made->setObjectName(QString::fromStdU16String(form::objectName(control)));
        // Entries, the strip and the swatches get fixed names (a swatch's tells its colour too:
        // accessibility.cpp); the labels and the button are named by their captions. A readout's
        // new caption goes out as a name change, which screen readers drop for labels (Orca:
        // "Ignoring event type due to role"), so each pick is also announced once complete.
        if (!control.name.empty())
            made->setAccessibleName(fromU16(control.name));
        made->setAccessibleDescription(fromU16(control.description));
    }
}

void Form1::connectEvents()
{
    // Only edits by the user raise a change; the design texts above raised nothing.
    for (int i = 0; i < 6; ++i)
        connect(Text1[i], &QLineEdit::textEdited, this, [this, i] {
            m_mixer.Text1_Change(static_cast<std::int16_t>(i));
        });
    connect(Picture2, &Strip::mouseDown, this,
            [this](std::int16_t Button, std::int16_t Shift, float X, float Y) {
                m_mixer.Picture2_MouseDown(Button, Shift, X, Y);
            });
    connect(Picture2, &Strip::mouseMove, this,
            [this](std::int16_t Button, std::int16_t Shift, float X, float Y) {
                m_mixer.Picture2_MouseMove(Button, Shift, X, Y);
            });
    connect(Command1, &QPushButton::clicked, this, [this] {
        Command1_Click();
    });
}

void Form1::Command1_Click()
{
    InformationBox box(fromU16(form::VersionBoxTitle),
            QString::fromStdU16String(form::shownText(form::versionBoxMessage())), this);
    box.exec();
}

std::u16string Form1::entryText(int index) const
{
    return Text1.at(static_cast<std::size_t>(index))->text().toStdU16String();
}

void Form1::setSwatchColour(int swatch, mixer::ColourValue colour)
{
    Picture1.at(static_cast<std::size_t>(swatch))->setColour(colour);
}

void Form1::drawSwatchText(int swatch, int x, int y, const std::u16string &text)
{
    Swatch *drawn = Picture1.at(static_cast<std::size_t>(swatch));
    // The same mark again, as each key of a failed entry draws it, is neither shown nor said twice.
    if (drawn->drawText(x, y, text))
        m_announcer.say(drawn, form::drawnTextInWords(swatch, text));
}

void Form1::drawStripLine(int x, int y1, int y2, mixer::ColourValue colour)
{
    Picture2->drawLine(x, y1, y2, toQRgb(colour));
}

void Form1::setLabelCaption(int label, const std::u16string &caption)
{
    Label2.at(static_cast<std::size_t>(label))->setText(QString::fromStdU16String(caption));
}

void Form1::announcePick(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1)
{
    const std::u16string words = form::pickInWords(blend, shareOfEnd0, shareOfEnd1);
    Picture2->picked(words);
    m_announcer.say(Picture2, words);
}

void Form1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The strip's focus ring, in the text colour on the face, round its frame.
    if (!Picture2->hasFocus())
        return;
    QPainter painter(this);
    const QRect ring = Picture2->focusRing();
    const QColor colour = palette().color(QPalette::ButtonText);
    const int width = Strip::FocusRingWidth;
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), width), colour);
    painter.fillRect(QRect(ring.left(), ring.bottom() - width + 1, ring.width(), width), colour);
    painter.fillRect(QRect(ring.left(), ring.top(), width, ring.height()), colour);
    painter.fillRect(QRect(ring.right() - width + 1, ring.top(), width, ring.height()), colour);
}

} // namespace window
