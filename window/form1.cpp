// SPDX-License-Identifier: MIT
#include "form1.h"

#include "accessibility.h"
#include "application_icon.h"
#include "entry.h"
#include "information_box.h"
#include "maximise_guard.h"
#include "scale_change_guard.h"
#include "strip.h"
#include "swatch.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>

namespace window {

namespace {

constexpr int ClientWidth = 388;
constexpr int ClientHeight = 260;

QColor toQColor(mixer::ColourValue colour)
{
    return QColor(mixer::redOf(colour), mixer::greenOf(colour), mixer::blueOf(colour));
}

QRgb toQRgb(mixer::ColourValue colour)
{
    return qRgb(mixer::redOf(colour), mixer::greenOf(colour), mixer::blueOf(colour));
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

// Red, green and blue: the row headings, the readouts' prefixes and the entries' names.
QString componentName(int component)
{
    const QString names[] = { QStringLiteral("赤"), QStringLiteral("緑"), QStringLiteral("青") };
    return names[component];
}

QString fromU16(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent,
            Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                    | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_mixer(*this, decimalSeparator())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tessalu v1.0"));
    setWindowIcon(applicationIcon());
    setFixedSize(ClientWidth, ClientHeight);
    // The window in the button face (filled by itself: a window's own fill is always Window).
    // The labels inherit the role, and with it the button text for their captions.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    MaximiseGuard::install(this);
    ScaleChangeGuard::install(this);

    createControls();
    describeForScreenReaders();
    connectEvents();
    m_mixer.Form_Load();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    // Created in the form's tab order: focus follows the order of creation (only the entries and
    // the button take it), and so does a screen reader's list of the controls.
    const auto name = [](QWidget *control, const char *family, int index) {
        control->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(family)).arg(index));
    };

    for (int i = 0; i < 3; ++i) {
        Label1[i] = centredLabel(componentName(i), QRect(8, 16 + 24 * i, 81, 17), this);
        name(Label1[i], "Label1", i);
    }

    for (int i = 0; i < 6; ++i) {
        const bool end1 = i >= 3;
        Text1[i] = new Entry(end1 ? QStringLiteral("255") : QStringLiteral("0"), this);
        Text1[i]->setGeometry(end1 ? 256 : 104, 8 + 24 * (i % 3), 113, 25);
        name(Text1[i], "Text1", i);
    }

    for (int k = 0; k < 3; ++k) {
        Picture1[k] = new Swatch(this);
        name(Picture1[k], "Picture1", k);
    }
    Picture1[0]->setGeometry(8, 96, 65, 33);
    Picture1[1]->setGeometry(288, 96, 81, 33);

    Picture2 = new Strip(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    m_pickAnnouncer = std::make_unique<PickAnnouncer>(Picture2);
    Picture2->setGeometry(78, 96, 205, 33);

    for (int j = 2; j >= 0; --j) {
        Label2[j] = centredLabel(componentName(j), QRect(112, 168 + 24 * j, 121, 17), this);
        name(Label2[j], "Label2", j);
    }
    Picture1[2]->setGeometry(16, 176, 81, 41);

    Label2[3] = centredLabel(QStringLiteral("2色の比率"), QRect(48, 136, 129, 17), this);
    name(Label2[3], "Label2", 3);

    Command1 = new QPushButton(QStringLiteral("バージョン情報"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(256, 176, 113, 33);
    // A face whose kana are all full width (VL PGothic, Noto Sans CJK JP) sets "バージョン情報"
    // wider than the button leaves its text: it takes the largest smaller size that fits whole.
    for (QFont small = Command1->font();
            Command1->sizeHint().width() > Command1->width() && small.pixelSize() > 8;) {
        small.setPixelSize(small.pixelSize() - 1);
        Command1->setFont(small);
    }
    // Enter activates the focused button, as Space does.
    Command1->setAutoDefault(true);

    Label2[4] = centredLabel(QString(), QRect(168, 136, 113, 17), this);
    name(Label2[4], "Label2", 4);
}

void Form1::describeForScreenReaders()
{
    installAccessibleInterfaces();
    // Entries, the strip and the button get fixed names; a swatch's name tells its colour too
    // (accessibility.cpp). The readout labels keep their captions as names: a new caption goes
    // out as a name change, which screen readers drop for labels (Orca: "Ignoring event type due
    // to role"), so each pick is also announced once complete (PickAnnouncer).
    for (int i = 0; i < 3; ++i)
        Label1[i]->setAccessibleDescription(
                QStringLiteral("右の2つの入力欄は、端 0 と端 1 の%1の値").arg(componentName(i)));
    for (int i = 0; i < 6; ++i) {
        Text1[i]->setAccessibleName(
                QStringLiteral("端 %1 の%2").arg(i / 3).arg(componentName(i % 3)));
        Text1[i]->setAccessibleDescription(
                QStringLiteral("0 から 255 までの数。端 %1 は%2の色")
                        .arg(i / 3)
                        .arg(i < 3 ? QStringLiteral("左端") : QStringLiteral("右端")));
    }
    Picture1[0]->setAccessibleName(QStringLiteral("端 0 の色"));
    Picture1[0]->setAccessibleDescription(QStringLiteral("グラデーションの左端の色"));
    Picture1[1]->setAccessibleName(QStringLiteral("端 1 の色"));
    Picture1[1]->setAccessibleDescription(QStringLiteral("グラデーションの右端の色"));
    Picture1[2]->setAccessibleName(QStringLiteral("選んだ混色"));
    Picture1[2]->setAccessibleDescription(QStringLiteral("グラデーションで選んだ位置の混色"));
    Picture2->setAccessibleName(QStringLiteral("グラデーション"));
    Picture2->setAccessibleDescription(
            QStringLiteral("端 0 から端 1 までを 201 "
                           "段階で表示。押すかドラッグすると、その位置の混色を読み取ります"));
    for (int j = 0; j < 3; ++j)
        Label2[j]->setAccessibleDescription(
                QStringLiteral("選んだ混色の%1の値").arg(componentName(j)));
    Label2[3]->setAccessibleDescription(QStringLiteral("右に、選んだ位置での2色の比率を表示"));
    Label2[4]->setAccessibleDescription(
            QStringLiteral("選んだ位置での端 0 と端 1 の比率（パーセント）"));
    Command1->setAccessibleDescription(QStringLiteral("バージョン情報を表示します"));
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
    showInformation(u"バージョン情報", u"Tessalu v1.0\r\n        by ＱＵＶＡ");
}

std::u16string Form1::entryText(int index) const
{
    return Text1.at(static_cast<std::size_t>(index))->text().toStdU16String();
}

void Form1::setSwatchColour(int swatch, mixer::ColourValue colour)
{
    Picture1.at(static_cast<std::size_t>(swatch))->setColour(toQColor(colour));
}

void Form1::drawSwatchText(int swatch, int x, int y, const std::u16string &text)
{
    Swatch *drawn = Picture1.at(static_cast<std::size_t>(swatch));
    drawn->drawText(QPoint(x, y), fromU16(text));
    announceDrawnText(drawn, fromU16(text));
}

void Form1::drawStripLine(int x, int y1, int y2, mixer::ColourValue colour)
{
    Picture2->drawLine(x, y1, y2, toQRgb(colour));
}

void Form1::setLabelCaption(int label, const std::u16string &caption)
{
    Label2.at(static_cast<std::size_t>(label))->setText(fromU16(caption));
}

void Form1::announcePick(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1)
{
    m_pickAnnouncer->say(toQColor(blend), shareOfEnd0, shareOfEnd1);
}

void Form1::showInformation(const std::u16string &title, const std::u16string &message)
{
    // A CR LF pair is one line break on screen.
    QString text = fromU16(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    InformationBox box(fromU16(title), text, this);
    box.exec();
}

} // namespace window
