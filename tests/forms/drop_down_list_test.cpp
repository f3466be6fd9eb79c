// The drop-down list's back colour: drawn as a palette change would draw it, without
// ever changing the widget's palette.
#include "drop_down_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "system_colours.h"

namespace {

using forms::ColourOf;
using forms::DropDownList;
using forms::SystemColour;

constexpr SystemColour kColours[] = {SystemColour::kButtonFace, SystemColour::kWindowBackground};

template <class List>
QImage Drawn(List& list) {
  return list.grab().toImage();
}

template <class List>
void Prepare(List& list, bool enabled) {
  list.addItem(QStringLiteral("ORG 1"), 1);
  list.setGeometry(0, 0, 97, 20);
  list.setEnabled(enabled);
}

// Pixel for pixel what a plain list draws once its palette has the colour as Base and
// Button, enabled and disabled; and the two colours draw differently, so the colour is
// what is being compared.
TEST(DropDownList, DrawsTheBackColourAsAPaletteWould) {
  for (const bool enabled : {true, false}) {
    QImage drawn[2];
    for (std::size_t k = 0; k < std::size(kColours); ++k) {
      QWidget window;
      DropDownList list(&window);
      Prepare(list, enabled);
      list.SetBackColour(kColours[k]);
      QComboBox plain(&window);
      Prepare(plain, enabled);
      QPalette palette = plain.palette();
      palette.setColor(QPalette::Base, ColourOf(kColours[k]));
      palette.setColor(QPalette::Button, ColourOf(kColours[k]));
      plain.setPalette(palette);

      drawn[k] = Drawn(list);
      EXPECT_EQ(drawn[k], Drawn(plain)) << "colour " << k << (enabled ? " enabled" : " disabled");
    }
    EXPECT_NE(drawn[0], drawn[1]) << (enabled ? "enabled" : "disabled");
  }
}

// Changing the colour back and forth, as each move-style click does, neither touches the
// widget's palette nor makes a new palette for a colour already drawn: the style sees
// two palettes for as long as the list lives.
TEST(DropDownList, EachColourKeepsOnePalette) {
  DropDownList list;
  const qint64 own = list.palette().cacheKey();
  list.SetBackColour(SystemColour::kButtonFace);
  const qint64 face = list.FieldPalette().cacheKey();
  list.SetBackColour(SystemColour::kWindowBackground);
  const qint64 window = list.FieldPalette().cacheKey();
  EXPECT_NE(face, window);
  for (int round = 0; round < 3; ++round) {
    list.SetBackColour(SystemColour::kButtonFace);
    EXPECT_EQ(list.FieldPalette().cacheKey(), face);
    list.SetBackColour(SystemColour::kWindowBackground);
    EXPECT_EQ(list.FieldPalette().cacheKey(), window);
  }
  EXPECT_EQ(list.palette().cacheKey(), own);
}

// A new application palette (a desktop theme change) reaches the colours drawn.
TEST(DropDownList, FollowsTheApplicationPalette) {
  const QPalette before = QApplication::palette();
  struct Restore {
    QPalette palette;
    ~Restore() { QApplication::setPalette(palette); }
  } restore{before};
  DropDownList list;
  list.SetBackColour(SystemColour::kButtonFace);
  ASSERT_NE(list.FieldPalette().color(QPalette::Button), QColor(Qt::darkRed));

  QPalette themed = before;
  themed.setColor(QPalette::Button, Qt::darkRed);
  QApplication::setPalette(themed);

  EXPECT_EQ(list.FieldPalette().color(QPalette::Button), QColor(Qt::darkRed));
  EXPECT_EQ(list.FieldPalette().color(QPalette::Base), QColor(Qt::darkRed));
}

}  // namespace
