// Our imprint-text control for the "VBControl" items of a dialog template: a caption set in
// a bold serif, centred in its box on a plain ground, with a light edge and a shadow edge
// that make it look pressed into the panel. Its properties come from the template's imprint
// initialisation data; it takes no input.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

#include "resources/imprint_data.h"

namespace dovrek::idle {

class CImprintText : public QWidget {
    Q_OBJECT

public:
    CImprintText(const res::ImprintProperties& properties, QWidget* parent);

    QString Caption() const { return m_strCaption; }
    // The font the caption is drawn in, for the current size of the box: fitted once per
    // size, then kept.
    QFont DrawingFont() const;

    QColor Background() const { return m_crBackground; }
    QColor Face() const { return m_crFace; }
    QColor Light() const { return m_crLight; }
    QColor Shadow() const { return m_crShadow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Fit {
        QSize box;
        int dpi;
        QFont font;
        QRect ink;  // the caption's ink in that font
    };
    const Fit& Fitted() const;
    int Depth(const QFont& font) const;

    QString m_strCaption;
    QFont m_font;
    QColor m_crBackground;
    QColor m_crFace;
    QColor m_crLight;
    QColor m_crShadow;
    mutable std::optional<Fit> m_fit;
};

// Makes template items of class "VBControl" into CImprintText controls. Safe to call more
// than once; start-up calls it before the first form is made.
void RegisterImprintControl();

}  // namespace dovrek::idle
