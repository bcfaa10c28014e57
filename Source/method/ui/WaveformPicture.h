#pragma once
// The picture of a sweep technique's waveform beside the sweep grid, drawn from its shape.
#include "method/WaveformShape.h"

#include <QWidget>

namespace kestro {

class WaveformPicture : public QWidget {
    Q_OBJECT
public:
    explicit WaveformPicture(QWidget* parent = nullptr);
    void setTechnique(int technique);
    int technique() const { return technique_; }
    const WaveformShape& shape() const { return shape_; }
    QSize sizeHint() const override { return {420, 170}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int technique_ = -1;
    WaveformShape shape_;
};

} // namespace kestro
