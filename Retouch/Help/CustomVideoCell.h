// The tutorial article's video row: the article's short video looping without controls, covered by
// a still of its first frame until the player can play it.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/MoviePlayer.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// The cell owns its player and observes only that player's notifications. It stops observing and
// stops the player when it is destroyed, so neither the pipeline nor the notification centre can
// reach a freed cell. A video the bundle lacks leaves the still in place and is logged once.
class CustomVideoCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "VideoCell";
  // Where the video's top lies on a tablet: above the cell's top edge, under the section header.
  static constexpr double kTabletVideoOffset = -50;
  // The video's height as a share of its width.
  static constexpr double kVideoAspect = 0.67;
  static constexpr double kStillFadeDelay = 0.1;
  static constexpr double kStillFadeDuration = 0.2;

  explicit CustomVideoCell(std::string reuseIdentifier = kReuseIdentifier);
  ~CustomVideoCell() override;

  ui::MoviePlayer* movie() const { return m_movie.get(); }
  ui::ImageView* firstFrameMovieView() const { return m_firstFrameMovieView; }
  bool placeVideoInTheMiddle() const { return m_placeVideoInTheMiddle; }
  void setPlaceVideoInTheMiddle(bool middle) { m_placeVideoInTheMiddle = middle; }

  // The main screen's shorter side for true, its longer side for false.
  static float getSmallScreenSideWidth(bool smaller);
  // The vertical place of the video: kTabletVideoOffset on a tablet, else 0.
  static double videoOffset();

  // Plays the bundle's "mp4" of that name behind the named still (kept empty when the bundle has no
  // such image); a cell whose player is playing keeps its current video.
  void showVideo(const std::string& videoName, const std::string& firstFrameImgName);

  void layoutSubviews() override;

  // The player's notifications: the end restarts the video, a playable load state reveals it.
  void moviePlayBackDidFinish();
  void isMovieReady();

 private:
  std::unique_ptr<ui::MoviePlayer> m_movie;
  ui::ImageView* m_firstFrameMovieView = nullptr;
  bool m_placeVideoInTheMiddle = false;
  // The last video name found missing from the bundle, so that a reload does not log it again.
  std::string m_missingVideoLogged;
};
