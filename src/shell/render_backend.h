#pragma once
// Which scene-graph renderer the window gets.
//
// Qt Quick draws with OpenGL by default. Where the OpenGL driver is a software rasteriser (Mesa's
// llvmpipe, softpipe or swrast, as on a machine without a GPU or under Xvfb), every frame is
// rasterised by the CPU in full: a spinner of a few pixels repaints the whole window on several
// threads for as long as it turns. Qt Quick's software renderer repaints only the parts that
// changed, so there it is chosen instead, before the window exists. Whoever set the scene
// graph's backend or graphics API themselves (QT_QUICK_BACKEND, QMLSCENE_DEVICE,
// QSG_RHI_BACKEND) keeps their choice.
//
// On Linux a machine without a GPU device node (/dev/dri, /dev/nvidia*) can only rasterise on
// the CPU, which settles it at no cost. Otherwise the renderer is found by asking a real OpenGL
// context for its GL_RENDERER string (ProbeGlRenderer: an offscreen surface and a context made
// and dropped again; about 50 ms and the driver's memory where the driver is llvmpipe, so it is
// asked only when a GPU might be there: Xvfb on a machine with a GPU still renders on llvmpipe).
// A platform that cannot make a context gets the software renderer too, as Qt Quick could not
// draw with OpenGL there. Elsewhere (Android, iOS, Windows, macOS) Qt's default stands.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

namespace RenderBackend {

enum class Choice {
    AsConfigured, // Qt Quick's own default, or what the user set
    Software,     // Qt Quick's software renderer
};

struct Decision {
    Choice choice = Choice::AsConfigured;
    // Why, for the log: "QT_QUICK_BACKEND=software set", "GL renderer: llvmpipe (LLVM 15.0.6, 256 bits)" ...
    QByteArray reason;
    // The time the probe took (0 when there was none).
    double probeMs = 0;
};

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(QByteArrayView glRenderer);

// The GL_RENDERER string of a context made on this platform; empty when no context can be made
// or made current. Needs the QGuiApplication.
std::optional<QByteArray> ProbeGlRenderer();

using Environment = std::function<QByteArray(const char*)>;
using Probe = std::function<std::optional<QByteArray>()>;

// Whether this machine shows a GPU device node.
bool GpuDeviceVisible();

// The decision from the environment, then whether a GPU device is there, then the probe.
Decision Choose(const Environment& env, bool gpuDevice, const Probe& probe);

// Choose() with this process's environment, GpuDeviceVisible() and ProbeGlRenderer() on Linux
// desktops; Qt's default elsewhere.
Decision ChooseForThisProcess();

// Whether the window is drawn by Qt Quick's software renderer: chosen here, or asked for in the
// environment (QT_QUICK_BACKEND or QMLSCENE_DEVICE "software"), which Qt Quick's static queries
// do not report before a window exists.
bool DrawsWithSoftwareRenderer(const Decision& decision, const Environment& env);

// For the software renderer, which paints every frame with Qt's raster engine: that engine hands
// a blend of more than about a hundred lines to the global thread pool in parts and waits for
// them, and for the few small regions a frame repaints the threads' wake-ups cost more than the
// sharing gains. The pool is held to one worker (it always has at least one). Call it once the
// renderer is chosen, before the window exists.
void KeepRasterFillsOnOneWorker();
// The two above for this process: the pool held to one worker when the software renderer draws.
void KeepRasterFillsOnOneWorkerIfSoftware(const Decision& decision);

} // namespace RenderBackend
