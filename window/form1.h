// SPDX-License-Identifier: MIT
// The main window: nineteen controls at fixed places, the window operations the mixer draws
// through, and the bindings of the controls' events to the mixer's procedures.
#pragma once

#include "accessibility.h"
#include "mixer.h"
#include "window_ops.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace window {

class Entry;
class Strip;
class Swatch;

class Form1 final : public QWidget, public mixer::WindowOps
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The version box: the window's own procedure, which the mixer never calls.
    void Command1_Click();

    // The level cells and procedures behind the controls, to look at.
    const mixer::Mixer &colourMixer() const { return m_mixer; }

    // Window operations.
    std::u16string entryText(int index) const override;
    void setSwatchColour(int swatch, mixer::ColourValue colour) override;
    void drawSwatchText(int swatch, int x, int y, const std::u16string &text) override;
    void drawStripLine(int x, int y1, int y2, mixer::ColourValue colour) override;
    void setLabelCaption(int label, const std::u16string &caption) override;
    void announcePick(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1) override;

    // The controls, named and numbered as on the form.
    std::array<QLabel *, 3> Label1{};
    std::array<Entry *, 6> Text1{};
    std::array<Swatch *, 3> Picture1{};
    Strip *Picture2 = nullptr;
    std::array<QLabel *, 5> Label2{};
    QPushButton *Command1 = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    void connectEvents();

    mixer::Mixer m_mixer;
    Announcer m_announcer;
};

} // namespace window
