/*
 * Sets up a small engine world in a fresh temporary directory for a test and takes it down
 * afterwards. The constructor writes the image, atlases and font before the frame cache reads an
 * atlas, and routes error lines into a list. Tests then advance frames and send touches through
 * the shared director. The destructor shuts the director down before it judges that list, so
 * errors logged during shutdown count too.
 */
#include "tests/engine/EngineTest.h"

#include <png.h>

#include <cstdlib>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Sizes are in pixels, and the atlas scale of 2 halves them: a side of 40 makes a frame of 20
// units.
std::string frameEntry(const char* name, int x, int y, int side, int left, int sourceSide) {
    std::string entry = format("<key>%s</key><dict>", name);
    for (const auto& [key, value] : {std::pair{"x", x},
                                     {"y", y},
                                     {"width", side},
                                     {"height", side},
                                     {"left", left},
                                     {"sourceWidth", sourceSide},
                                     {"sourceHeight", sourceSide}}) {
        entry += format("<key>%s</key><integer>%d</integer>", key, value);
    }
    return entry + "</dict>";
}

std::string atlas(const std::string& frames) {
    return "<plist><dict><key>metadata</key><dict><key>scale</key><real>2</real><key>textures</key>"
           "<array><string>quarters.png</string></array></dict><key>frames</key><dict>" +
           frames + "</dict></dict></plist>";
}

}  // namespace

void PrintTo(const Color& color, std::ostream* out) {
    *out << format("#%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
}

void PrintTo(const Point& point, std::ostream* out) {
    *out << format("(%.9g, %.9g)", point.x, point.y);
}

EngineTest::EngineTest() {
    // mkdtemp replaces the X's inside this string, so afterwards the pattern itself names the real
    // directory.
    std::string pattern = std::filesystem::temp_directory_path() / "engine-test-XXXXXX";
    directory_ = mkdtemp(pattern.data());
    files::setDirectories(pattern, pattern);
    writeAssets();
    setLogSink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors_.emplace_back(line);
    });

    director.setDesignSize({100, 60});
    SpriteFrameCache::get().addAtlas("A.plist");
    scene = make<Layer>();
    director.pushScene(scene);
    step();
}

EngineTest::~EngineTest() {
    // The fixture's own reference goes first, so that it cannot keep the layer alive past the
    // director's shutdown.
    scene = nullptr;
    director.shutDown();
    // The sink captures this fixture, so it has to be gone before the fixture is.
    setLogSink(nullptr);
    EXPECT_THAT(errors_, testing::IsEmpty());
    std::filesystem::remove_all(directory_);
}

void EngineTest::step(int count) {
    for (int i = 0; i < count; ++i) director.step();
}

void EngineTest::tap(Point location) {
    director.touch(TouchPhase::Began, {0, location});
    director.touch(TouchPhase::Ended, {0, location});
}

void EngineTest::write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
}

void EngineTest::writePng(const std::string& name, int width, const std::vector<Color>& pixels) const {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    // The pixel count must be a multiple of the width: 1600 pixels at 40 wide give 40 rows.
    png.height = pixels.size() / width;
    png.format = PNG_FORMAT_RGBA;
    // A stride of 0 means rows without padding, so the colours must lie in memory as four bytes
    // each, in RGBA order.
    ASSERT_TRUE(png_image_write_to_file(&png, path(name).c_str(), 0, pixels.data(), 0, nullptr));
}

void EngineTest::writeAssets() const {
    std::vector<Color> pixels;
    for (const auto& [left, right] : {std::pair{kRed, kGreen}, {kBlue, kWhite}}) {
        for (int row = 0; row < 20; ++row) {
            pixels.insert(pixels.end(), 20, left);
            pixels.insert(pixels.end(), 20, right);
        }
    }
    writePng("quarters.png", 40, pixels);
    write("A.plist",
          atlas(frameEntry("quarters", 0, 0, 40, 0, 40) + frameEntry("trimmed", 0, 0, 20, 20, 40)));
    write("B.plist", atlas(frameEntry("quarters", 20, 20, 20, 0, 20) + frameEntry("other", 0, 0, 20, 0, 20)));
    write("blocks.fnt",
          "common lineHeight=20 base=20\npage id=0 file=\"quarters.png\"\n"
          "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=20\n"
          "char id=114 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20\n"
          "char id=103 x=20 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20\n");
}

}  // namespace engine
