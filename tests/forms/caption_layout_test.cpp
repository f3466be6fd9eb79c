// Captions laid out in their boxes: on one line in the control's font where that fits,
// broken at the blanks where the lines fit, in a smaller size only where nothing else fits;
// and every caption of the two windows, as its control lays it out, inside its box. The
// two controls that lay out their own captions: a label from the top left of its box, an
// option button right of its indicator and centred in its height, selected by a click
// anywhere in its box. (What the windows really draw is read from their screenshots by
// tests/forms/panel_captions_test.sh and the Wine case "captions".)
#include "caption_layout.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <span>

#include "caption_label.h"
#include "control_table.h"
#include "dialog_font.h"
#include "dlg_set_position_layout.h"
#include "k400control_layout.h"
#include "option_button.h"

namespace {

using forms::CaptionLayout;
using forms::LayoutCaption;

QFont DialogFont() {
  QWidget window;
  forms::SetDialogFont(&window);
  return window.font();
}

QStringList LinesOf(const CaptionLayout& layout) {
  QStringList lines;
  for (const forms::CaptionLine& line : layout.lines) lines.append(line.text);
  return lines;
}

// Where the glyphs of a line lie when drawn from the top left of its place.
QRectF InkOf(const CaptionLayout& layout, const forms::CaptionLine& line) {
  const QFontMetricsF metrics(layout.font);
  return metrics.boundingRect(line.text).translated(QPointF(line.place.topLeft()) +
                                                    QPointF(0, metrics.ascent()));
}

TEST(CaptionLayout, KeepsTheFontAndOneLineWhereTheCaptionFits) {
  const QFont font = DialogFont();
  const CaptionLayout layout =
      LayoutCaption(QStringLiteral("Continuous movement"), font, {152, 17}, Qt::AlignVCenter);
  EXPECT_TRUE(layout.fits);
  EXPECT_EQ(layout.font, font);
  EXPECT_EQ(LinesOf(layout), QStringList{QStringLiteral("Continuous movement")});
}

TEST(CaptionLayout, BreaksAtTheBlanksBeforeItShrinks) {
  const QFont font = DialogFont();
  // The option buttons' caption areas: too narrow for one line, high enough for two.
  const struct {
    const char* caption;
    QStringList lines;
  } cases[] = {{"Step movement", {QStringLiteral("Step"), QStringLiteral("movement")}},
               {"Origin reversion", {QStringLiteral("Origin"), QStringLiteral("reversion")}}};
  for (const auto& [caption, lines] : cases) {
    SCOPED_TRACE(caption);
    const CaptionLayout layout =
        LayoutCaption(QString::fromLatin1(caption), font, {64, 25}, Qt::AlignVCenter);
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout.font.pointSizeF(), font.pointSizeF());
    EXPECT_EQ(LinesOf(layout), lines);
  }
}

TEST(CaptionLayout, ShrinksAWordThatIsWiderThanItsBox) {
  const QFont font = DialogFont();
  const QString caption = QStringLiteral("pps");
  const QSize box(17, 17);
  ASSERT_GT(QFontMetricsF(font).horizontalAdvance(caption), box.width());
  const CaptionLayout layout = LayoutCaption(caption, font, box, Qt::AlignTop);
  EXPECT_TRUE(layout.fits);
  EXPECT_LT(layout.font.pointSizeF(), font.pointSizeF());
  EXPECT_GE(layout.font.pointSizeF(), forms::kSmallestCaptionPoints);
  ASSERT_EQ(LinesOf(layout), QStringList{caption});
  EXPECT_LE(QFontMetricsF(layout.font).horizontalAdvance(caption), box.width());
}

TEST(CaptionLayout, SaysSoWhenEvenTheSmallestSizeDoesNotFit) {
  const CaptionLayout layout =
      LayoutCaption(QStringLiteral("Origin reversion"), DialogFont(), {20, 8}, Qt::AlignTop);
  EXPECT_FALSE(layout.fits);
  EXPECT_EQ(layout.font.pointSizeF(), forms::kSmallestCaptionPoints);
  EXPECT_EQ(LinesOf(layout).join(QLatin1Char(' ')), QStringLiteral("Origin reversion"));
}

TEST(CaptionLayout, PlacesTheLinesAtTheTopOrCentredInTheHeight) {
  const QFont font = DialogFont();
  const QSize box(64, 41);
  const CaptionLayout top = LayoutCaption(QStringLiteral("Step movement"), font, box, Qt::AlignTop);
  const CaptionLayout centred =
      LayoutCaption(QStringLiteral("Step movement"), font, box, Qt::AlignVCenter);
  ASSERT_EQ(top.lines.size(), 2U);
  ASSERT_EQ(centred.lines.size(), 2U);
  EXPECT_EQ(top.lines[0].place.top(), 0);
  const QRect bounds = forms::CaptionBounds(centred);
  EXPECT_LE(std::abs(bounds.top() - (box.height() - 1 - bounds.bottom())), 1);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(top.lines[i].place.left(), 0);
    EXPECT_EQ(centred.lines[i].place.left(), 0);
  }
}

// Every label and option button of both windows, as the window's definition makes it.
TEST(CaptionLayout, EveryCaptionOfTheWindowsLiesInsideItsBox) {
  for (const std::span<const forms::ControlDef> table :
       {forms::K400ControlLayout(), forms::DlgSetPositionLayout()}) {
    QWidget window;
    forms::SetDialogFont(&window);
    const QHash<QString, QWidget*> controls = forms::BuildControls(&window, table);
    for (const forms::ControlDef& row : table) {
      QWidget* control = controls.value(QString::fromLatin1(row.name));
      const CaptionLayout* layout = nullptr;
      QRect area;
      if (const auto* label = dynamic_cast<forms::CaptionLabel*>(control)) {
        layout = &label->Caption();
        area = label->CaptionArea();
      } else if (const auto* option = dynamic_cast<forms::OptionButton*>(control)) {
        layout = &option->Caption();
        area = option->CaptionArea();
      } else {
        continue;
      }
      SCOPED_TRACE(row.name);
      EXPECT_TRUE(layout->fits);
      EXPECT_EQ(LinesOf(*layout).join(QLatin1Char(' ')), QString::fromLatin1(row.caption));
      const QRectF box(QPointF(0, 0), QSizeF(area.size()));
      for (const forms::CaptionLine& line : layout->lines) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_TRUE(QRect(QPoint(0, 0), area.size()).contains(line.place));
        EXPECT_TRUE(box.contains(InkOf(*layout, line)));
      }
    }
  }
}

TEST(CaptionLabel, SaysItsCaptionStandsAtTheTopLeft) {
  QWidget window;
  const forms::CaptionLabel label(QStringLiteral("pps"), &window);
  EXPECT_EQ(label.alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST(OptionButton, IsSelectedByAClickAnywhereInItsBox) {
  QWidget window;
  forms::SetDialogFont(&window);
  window.resize(200, 80);
  auto* first = new forms::OptionButton(QStringLiteral("Step movement"), &window);
  auto* second = new forms::OptionButton(QStringLiteral("Origin reversion"), &window);
  first->setGeometry(0, 0, 81, 25);
  second->setGeometry(0, 30, 81, 25);
  first->setChecked(true);
  window.show();
  // Right of its caption's end and below its last line, clear of indicator and text.
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(79, 23));
  EXPECT_TRUE(second->isChecked());
  EXPECT_FALSE(first->isChecked());
}

}  // namespace
