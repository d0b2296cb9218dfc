// The choice of the scene-graph renderer: the user's setting stands, a machine without a GPU or
// with a CPU rasteriser gets the software renderer, a real GPU keeps Qt's default; the GL driver
// is asked only when nothing cheaper settles it.
#include "shell/render_backend.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using RenderBackend::Choice;

// The environment, the GPU flag and the probe all come from the case, so the result does not
// depend on the machine running the test. Each case also fixes whether the probe may be called at
// all.
TEST(RenderBackend, ChoosesTheSoftwareRendererWhereOpenGLWouldRunOnTheCpu)
{
    struct Case {
        const char* name;
        std::map<std::string, QByteArray> env;
        bool gpuDevice;
        // nullopt stands for no GL context and an empty array for a context that gives no name;
        // both end in the software renderer.
        std::optional<QByteArray> renderer; // the probe's answer
        Choice expected;
        bool probed;
    };
    // The rows with a setting answer "llvmpipe", which alone would give Software, so AsConfigured
    // shows that the setting won. The row without a GPU device does the reverse: it offers a
    // hardware name that must not be asked for.
    const Case cases[] = {
        {"llvmpipe", {}, true, "llvmpipe (LLVM 15.0.6, 256 bits)", Choice::Software, true},
        {"softpipe", {}, true, "softpipe", Choice::Software, true},
        {"swrast", {}, true, "Software Rasterizer", Choice::Software, true},
        {"a GPU", {}, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Choice::AsConfigured, true},
        {"no context", {}, true, std::nullopt, Choice::Software, true},
        {"a context without a renderer name", {}, true, QByteArray(), Choice::Software, true},
        {"no GPU device", {}, false, "Mesa Intel(R) UHD Graphics 620", Choice::Software, false},
        {"QT_QUICK_BACKEND set", {{"QT_QUICK_BACKEND", "rhi"}}, false, "llvmpipe", Choice::AsConfigured, false},
        {"QMLSCENE_DEVICE set", {{"QMLSCENE_DEVICE", "softwarecontext"}}, true, "llvmpipe", Choice::AsConfigured, false},
        {"QSG_RHI_BACKEND set", {{"QSG_RHI_BACKEND", "opengl"}}, true, "llvmpipe", Choice::AsConfigured, false},
        {"an empty setting is no setting", {{"QT_QUICK_BACKEND", ""}}, true, "llvmpipe", Choice::Software, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool probed = false;
        const RenderBackend::Decision d = RenderBackend::Choose(
            [&](const char* name) {
                // An unset variable reads as an empty array, just like one set to nothing, so
                // Choose() treats the two alike.
                const auto it = c.env.find(name);
                return it == c.env.end() ? QByteArray() : it->second;
            },
            c.gpuDevice,
            [&] {
                probed = true;
                return c.renderer;
            });
        EXPECT_EQ(d.choice, c.expected) << d.reason.toStdString();
        EXPECT_EQ(probed, c.probed);
        EXPECT_FALSE(d.reason.isEmpty());
    }
}

TEST(RenderBackend, TheReasonNamesTheSettingOrTheRenderer)
{
    const auto none = [](const char*) { return QByteArray(); };
    const auto probe = [] { return std::optional<QByteArray>("llvmpipe (LLVM 15.0.6, 256 bits)"); };
    EXPECT_EQ(RenderBackend::Choose(none, true, probe).reason, "GL renderer: llvmpipe (LLVM 15.0.6, 256 bits)");
    const auto set = [](const char* name) { return QByteArray(name) == "QT_QUICK_BACKEND" ? "software" : ""; };
    // The probe would still answer llvmpipe here; a reason naming the variable shows that the
    // setting is looked at first.
    EXPECT_EQ(RenderBackend::Choose(set, true, probe).reason, "QT_QUICK_BACKEND=software set");
}

} // namespace
