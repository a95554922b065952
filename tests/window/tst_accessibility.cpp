// SPDX-License-Identifier: MIT
// What a screen reader learns from the window, in process: every control's role, name,
// description and value, the wording of a pick, and the version box. What crosses the AT-SPI
// bus, and what Orca says, is tested in tests/a11y.
#include "accessibility.h"
#include "entry.h"
#include "form1.h"
#include "information_box.h"
#include "strip.h"
#include "swatch.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using window::Form1;

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyControlIsDescribed_data();
    void everyControlIsDescribed();
    void theTableHoldsEveryControlInOrder();
    void readoutsAreNamedByTheirCaptions();
    void swatchValueTellsTheColourAndTheMark();
    void versionBoxIsAModalDialog();
};

namespace {

// A row of the table of the controls (tests/controls.tsv), which the accessibility tests on the
// bus and the end-to-end tests read too.
struct Control
{
    QString control, role, name, description, value;
    QRect box;
};

QList<Control> controlsTable()
{
    QFile file(QStringLiteral(TESSALU_CONTROLS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", TESSALU_CONTROLS);
    QList<Control> controls;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || f.front() == u"control")
            continue;
        if (f.size() != 9)
            qFatal("not nine columns in %s: %s", TESSALU_CONTROLS, qPrintable(line));
        controls.append({ f[0], f[1], f[2], f[3], f[4],
                QRect(f[5].toInt(), f[6].toInt(), f[7].toInt(), f[8].toInt()) });
    }
    return controls;
}

// The table names roles as they cross the AT-SPI bus; the toolkit maps these of its own to them.
QAccessible::Role roleNamed(const QString &name)
{
    const std::pair<const char *, QAccessible::Role> roles[] = {
        { "label", QAccessible::StaticText },
        { "text", QAccessible::EditableText },
        { "image", QAccessible::Graphic },
        { "slider", QAccessible::Slider },
        { "push button", QAccessible::Button },
    };
    for (const auto &[atspi, role] : roles)
        if (name == QLatin1String(atspi))
            return role;
    return QAccessible::NoRole;
}

} // namespace

void TestAccessibility::everyControlIsDescribed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QRect>("box");
    for (const Control &c : controlsTable())
        QTest::newRow(qPrintable(c.control)) << c.control << int(roleNamed(c.role)) << c.name
                                             << c.description << c.value << c.box;
}

void TestAccessibility::everyControlIsDescribed()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, value);
    QFETCH(QRect, box);

    Form1 form;
    auto *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible && accessible->isValid());
    QVERIFY2(role != QAccessible::NoRole, "a role the table does not know");
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    if (!value.isEmpty())
        QCOMPARE(accessible->text(QAccessible::Value), value);
    // A label grows around its centre line to a face's taller line (Noto Sans CJK JP): half the
    // growth above, the rest below.
    const int grow = qobject_cast<QLabel *>(widget) ? widget->height() - box.height() : 0;
    QCOMPARE(widget->geometry(), box.adjusted(0, -grow / 2, 0, grow - grow / 2));
    QVERIFY(grow >= 0);
}

// Every control is in the table, in the order a screen reader lists the window's children.
void TestAccessibility::theTableHoldsEveryControlInOrder()
{
    Form1 form;
    QStringList shown, listed;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    for (int i = 0; i < window->childCount(); ++i)
        shown.append(window->child(i)->object()->objectName());
    for (const Control &c : controlsTable())
        listed.append(c.control);
    QCOMPARE(shown, listed);
}

// A label without a name of its own is named by its caption; the blend swatch's name tells the
// blend.
void TestAccessibility::readoutsAreNamedByTheirCaptions()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Column 100, through the window as the platform delivers a press.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {},
            form.Picture2->mapTo(&form, QPoint(2 + 100, 10)));
    for (int j : { 0, 1, 2, 4 })
        QVERIFY(form.Label2[j]->accessibleName().isEmpty());
    const auto name = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    QCOMPARE(name(form.Label2[0]), QStringLiteral("赤 － 127"));
    QCOMPARE(name(form.Label2[2]), QStringLiteral("青 － 127"));
    QCOMPARE(name(form.Label2[4]), QStringLiteral(" 50 ： 50"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Picture1[2])->text(QAccessible::Name),
            QStringLiteral("選んだ混色 赤 127、緑 127、青 127"));
}

void TestAccessibility::swatchValueTellsTheColourAndTheMark()
{
    Form1 form;
    form.Text1[1]->selectAll();
    QTest::keyClick(form.Text1[1], Qt::Key_Backspace);
    QAccessibleInterface *swatch = QAccessible::queryAccessibleInterface(form.Picture1[0]);
    QCOMPARE(swatch->text(QAccessible::Value), QStringLiteral("エラー。赤 0、緑 0、青 0"));
    QCOMPARE(swatch->text(QAccessible::Name), QStringLiteral("端 0 の色 エラー。赤 0、緑 0、青 0"));
    QTest::keyClick(form.Text1[1], Qt::Key_7);
    QCOMPARE(swatch->text(QAccessible::Name), QStringLiteral("端 0 の色 赤 0、緑 7、青 0"));
}

// The toolkit makes every message box an alert; the version box is a dialog, modal while shown.
void TestAccessibility::versionBoxIsAModalDialog()
{
    Form1 form;
    QString kind;
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::State state;
    QString name;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        kind = QString::fromLatin1(box->metaObject()->className());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        role = accessible->role();
        state = accessible->state();
        name = accessible->text(QAccessible::Name);
        box->close();
    });
    form.Command1_Click();
    QCOMPARE(kind, QStringLiteral("window::InformationBox"));
    QCOMPARE(role, QAccessible::Dialog);
    QVERIFY(state.modal);
    QCOMPARE(name, QStringLiteral("バージョン情報"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
