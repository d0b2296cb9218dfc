/*
 * Works out whether Qt Quick should keep its configured renderer or use its software one, and
 * shrinks the global thread pool in the software case. ChooseForThisProcess feeds the real
 * environment, device check and GL probe into Choose, which takes them as arguments and so runs
 * equally on made-up inputs. The resulting Decision goes to KeepRasterFillsOnOneWorkerIfSoftware,
 * which consults the environment again because AsConfigured can still mean software.
 */
#include "shell/render_backend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(opengl)
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#endif

#include <cstdlib>

namespace RenderBackend {

namespace {

QByteArray ProcessEnvironment(const char* name)
{
    return qgetenv(name);
}

} // namespace

bool IsSoftwareRasteriser(QByteArrayView glRenderer)
{
    // Mesa names its CPU rasterisers in the renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)",
    // "softpipe", "Software Rasterizer" for swrast); SwiftShader and the Windows fallbacks name
    // themselves likewise.
    static constexpr QByteArrayView kNames[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                                "swiftshader", "gdi generic", "microsoft basic render"};
    // Only the input is lowered, so entries in kNames must be lower case themselves to match.
    const QByteArray lower = glRenderer.toByteArray().toLower();
    for (QByteArrayView name : kNames)
        if (lower.contains(name))
            return true;
    return false;
}

std::optional<QByteArray> ProbeGlRenderer()
{
#if QT_CONFIG(opengl)
    QOffscreenSurface surface;
    surface.create();
    if (!surface.isValid())
        return std::nullopt;
    // Declared after the surface, so it is destroyed before it, on the early return too.
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return std::nullopt;
    // The string belongs to the GL implementation, so it is copied while the context is current. A
    // null result becomes an empty array, which Choose reports differently from nullopt.
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer = text ? QByteArray(text) : QByteArray();
    context.doneCurrent();
    return renderer;
#else
    return std::nullopt;
#endif
}

bool GpuDeviceVisible()
{
    // Mesa's hardware drivers open /dev/dri/card* or renderD*; NVIDIA's own driver /dev/nvidia*.
    const QStringList dri = QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("card*"), QStringLiteral("renderD*")}, QDir::System | QDir::Files);
    if (!dri.isEmpty())
        return true;
    // QDir::System makes device nodes listable, as they are not regular files. The pattern wants a
    // digit: nvidia0 counts, nvidiactl does not.
    return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("nvidia[0-9]*")}, QDir::System | QDir::Files).isEmpty();
}

Decision Choose(const Environment& env, bool gpuDevice, const Probe& probe)
{
    // The user's own choice of backend or graphics API stands (QSG_RHI_BACKEND may name an API
    // other than OpenGL, which the probe knows nothing of).
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
        const QByteArray value = env(name);
        if (!value.isEmpty())
            return {Choice::AsConfigured, QByteArray(name) + '=' + value + " set", 0};
    }
    // Returning here means the probe is never called and probeMs stays 0.
    if (!gpuDevice)
        return {Choice::Software, "no GPU device: OpenGL would rasterise on the CPU", 0};
    QElapsedTimer timer;
    timer.start();
    const std::optional<QByteArray> renderer = probe();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!renderer)
        return {Choice::Software, "no OpenGL context on this platform", ms};
    if (renderer->isEmpty())
        return {Choice::Software, "the OpenGL context names no renderer", ms};
    const QByteArray reason = "GL renderer: " + *renderer;
    return {IsSoftwareRasteriser(*renderer) ? Choice::Software : Choice::AsConfigured, reason, ms};
}

Decision ChooseForThisProcess()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // The device check runs even if a variable then settles the choice; the probe is passed
    // uncalled.
    return Choose(&ProcessEnvironment, GpuDeviceVisible(), &ProbeGlRenderer);
#else
    return {Choice::AsConfigured, "the platform's default", 0};
#endif
}

bool DrawsWithSoftwareRenderer(const Decision& decision, const Environment& env)
{
    if (decision.choice == Choice::Software)
        return true;
    // QSG_RHI_BACKEND is left out because it picks a graphics API, not the software renderer. The
    // prefix test is case-sensitive.
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"})
        if (env(name).trimmed().startsWith("software"))
            return true;
    return false;
}

void KeepRasterFillsOnOneWorker()
{
    // The limit is process-wide: other work queued on the global pool also runs one job at a time.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

void KeepRasterFillsOnOneWorkerIfSoftware(const Decision& decision)
{
    if (DrawsWithSoftwareRenderer(decision, &ProcessEnvironment))
        KeepRasterFillsOnOneWorker();
}

} // namespace RenderBackend
