#pragma once
// The splash window: borderless, black, 427 by 270, centred. Its animation draws random
// binary digits, then coloured pixels; any key ends the animation at once.
#include <QImage>
#include <QWidget>

namespace qz {

class RandomSource;

class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSplashForm(RandomSource& random, QWidget* parent = nullptr);

  // Runs the animation (digits_steps, then pixel_steps), processing pending events after each
  // step; returns early when a key is pressed.
  void Animate(int digit_steps = 50001, int pixel_steps = 125000);
  // The product name, then the hourglass 2 s, normal 1 s, hourglass 2 s (scaled by
  // wait_scale for tests).
  void ShowNameAndWait(double wait_scale = 1.0);
  bool Skipped() const { return skipped_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Wait(int milliseconds);
  RandomSource& random_;
  QImage canvas_;
  bool skipped_ = false;
};

}  // namespace qz
