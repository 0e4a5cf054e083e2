// The faces of the six transport buttons: a lit symbol while the button can be used, the same
// symbol dimmed while it cannot.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "artwork.h"
#include "look.h"

namespace {

// The side of each square face in pixels. The symbol coordinates, the well and the caption band
// below all assume 64.
constexpr int kFace = 64;

// Repeating the first point closes the outline explicitly.
QPainterPath Triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.addPolygon(QPolygonF({a, b, c, a}));
    return path;
}

// Symbols drawn in a 64-pixel square, centred a little above the middle to leave room for the
// caption.
QPainterPath Symbol(const QString& kind) {
    QPainterPath path;
    // Any kind not named here falls through to the eject symbol.
    if (kind == "PLAY") {
        path = Triangle({24, 15}, {44, 27}, {24, 39});
    } else if (kind == "STOP") {
        path.addRect(QRectF(22, 17, 20, 20));
    } else if (kind == "PAWS") {
        path.addRect(QRectF(22, 16, 7, 22));
        path.addRect(QRectF(35, 16, 7, 22));
    } else if (kind == "SKIPL") {
        path.addRect(QRectF(17, 17, 4, 20));
        path.addPath(Triangle({32, 17}, {22, 27}, {32, 37}));
        path.addPath(Triangle({44, 17}, {34, 27}, {44, 37}));
    } else if (kind == "SKIPR") {
        path.addPath(Triangle({20, 17}, {30, 27}, {20, 37}));
        path.addPath(Triangle({32, 17}, {42, 27}, {32, 37}));
        path.addRect(QRectF(43, 17, 4, 20));
    } else {  // EJECT
        path = Triangle({19, 30}, {32, 15}, {45, 30});
        path.addRect(QRectF(19, 34, 26, 5));
    }
    // With the winding rule, overlapping parts of a symbol stay filled. The default odd-even rule
    // would punch a hole where they overlap.
    path.setFillRule(Qt::WindingFill);
    return path;
}

QImage Face(const QString& kind, const QString& caption, bool lit) {
    QImage image = BlankImage(kFace, kFace, false);
    QPainter painter(&image);
    PaintBrushedMetal(painter, QRectF(0, 0, kFace, kFace));
    painter.setRenderHint(QPainter::Antialiasing);
    // The veil darkens the metal itself, so the whole unusable button reads as recessed.
    if (!lit) {
        // A dull veil: the button looks set back, not merely a different colour.
        painter.fillRect(QRectF(0, 0, kFace, kFace), QColor(10, 12, 14, 90));
    }
    // A recessed round well behind the symbol.
    QRadialGradient well(QPointF(32, 28), 22);
    // The well is darkest at its centre and fades to transparent at radius 22. It is more opaque
    // on a lit face (alpha 170 against 110).
    well.setColorAt(0.0, QColor(20, 24, 28, lit ? 170 : 110));
    well.setColorAt(1.0, QColor(20, 24, 28, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(well);
    painter.drawEllipse(QPointF(32, 28), 22, 22);

    const QPainterPath symbol = Symbol(kind);
    if (lit) {
        QColor glow = look::kDisplayLit;
        // The wide, faint stroke (7 pixels, alpha 40) is drawn before the narrower, stronger one
        // (4 pixels, alpha 80). The fill that follows covers their inner halves, so only a soft
        // glow is left outside the symbol's edge.
        for (int width : {7, 4}) {
            glow.setAlpha(width == 7 ? 40 : 80);
            painter.strokePath(symbol,
                               QPen(glow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        painter.fillPath(symbol, QColor(236, 252, 250));
    } else {
        painter.fillPath(symbol, QColor(88, 94, 102));
    }

    QFont font("DejaVu Sans");
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(lit ? QColor(196, 214, 220) : QColor(84, 90, 98));
    // The caption band runs from y 46 to 58, below the lowest symbol edge at y 39.
    painter.drawText(QRectF(0, 46, kFace, 12), Qt::AlignHCenter | Qt::AlignVCenter, caption);
    return image;
}

}  // namespace

void AddTransportFaces(ArtworkList& out) {
    struct Button {
        const char* kind;
        const char* caption;
        const char* onName;
        const char* offName;
    };
    // Each row holds the symbol kind passed to Symbol, the caption under it and the names of its
    // lit and dimmed faces. A kind and its caption can differ, as PAWS with PAUSE does.
    const Button buttons[] = {
        {"PLAY", "PLAY", "PLAY_ON", "PLAY_OFF"},  {"STOP", "STOP", "STOP_ON", "STOP_OFF"},
        {"PAWS", "PAUSE", "PAWS_ON", "PAWS_OFF"}, {"SKIPL", "PREV", "SKIPLON", "SKIPLOFF"},
        {"SKIPR", "NEXT", "SKIPRON", "SKIPROFF"}, {"EJECT", "EJECT", "EJECTON", "EJECTOFF"},
    };
    for (const Button& b : buttons) {
        // Each button adds two images, lit first, so six buttons give twelve.
        out.push_back({"bitmaps", b.onName, Face(b.kind, b.caption, true)});
        out.push_back({"bitmaps", b.offName, Face(b.kind, b.caption, false)});
    }
}
