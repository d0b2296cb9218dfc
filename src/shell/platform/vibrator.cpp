/*
 * Logs one debug line per DesktopVibrator object; its flag is never reset.
 */
#include "shell/platform/vibrator.h"

#include "core/log.h"

void DesktopVibrator::Vibrate()
{
    if (m_logged)
        return;
    m_logged = true;
    Log::Debug(QString::fromLatin1(kNoMotorLine));
}
