/*
 * Picks a status code's cell colour by testing single codes before code ranges, so the earlier
 * return decides wherever the two overlap.
 */
#include "core/StatusCodeColor.h"

#include "platform/wincolor.h"

quint32 StatusCodeColor(qint32 code, quint32 baseColor)
{
    using wincolor::rgb;
    // The bound nearer zero comes first and both ends count: within(-130, -140) takes -130, -135
    // and -140.
    const auto within = [code](qint32 high, qint32 low) { return code <= high && code >= low; };

    if (code == 0 || code == -101)
        return baseColor != 0 ? rgb(192, 192, 192) : 0;
    if (code == -164 || code == -165 || code == -168)
        return baseColor;
    switch (code) {
    case -102: return rgb(64, 192, 128);
    case -103: return rgb(255, 128, 0);
    case -104: return rgb(255, 0, 0);
    case -105: return rgb(255, 192, 192);
    case -106:
    case -112: return rgb(192, 128, 192);
    case -107:
    case -108:
    case -109: return rgb(255, 64, 64);
    case -110: return rgb(255, 0, 128);
    case -111:
    case -113:
    case -114: return rgb(200, 200, 200);
    case -210:
    case -298: return rgb(160, 160, 0);
    default: break;
    }
    // -164 and -165 lie in this range but have returned above; -158, a NORMAL result, falls
    // through to 0.
    if (within(-130, -140) || (within(-150, -167) && code != -158))
        return rgb(128, 128, 128);
    if (within(-193, -201))
        return rgb(160, 160, 0);
    return 0;
}
