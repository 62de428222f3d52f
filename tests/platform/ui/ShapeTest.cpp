// A horizontal rule one pixel high is drawn over its whole width (forms use 15-twip lines as separators).
#include "TestEnv.h"

#include "platform/ui/Shape.h"

#include <QImage>
#include <QWidget>

using namespace vb;

namespace {

class ShapeTest : public UnidariosTest {};

TEST_F(ShapeTest, OnePixelLineRunsTheWholeWidth) {
    QWidget host;
    host.resize(200, 40);
    Shape line(&host, "Line1");
    line.SetLine(0, 150, 1500, 150);  // 100 pixels long, one pixel high
    line.SetBorderColor(0x000000FF);  // red, 0x00BBGGRR
    ASSERT_EQ(line.height(), 1);
    const QImage img = line.grab().toImage();
    int painted = 0;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, 0).red() > 200 && img.pixelColor(x, 0).green() < 60) ++painted;
    EXPECT_GE(painted, img.width() - 1);
}

}  // namespace
