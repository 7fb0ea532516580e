// The album list's model with the navigation left to record: what the gallery's navigation
// controller would do on a tap, a back button or an emptied open album.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/CollectionsModel.h"

class AlbumsRecordingModel final : public CollectionsModel {
 public:
  using CollectionsModel::CollectionsModel;

  void showSelectedCollection() override { ++shows; }
  void popViewController() override { ++backs; }

  int shows = 0;
  int backs = 0;
  int pops = 0;

 protected:
  void popTopScreen() override { ++pops; }
};
