// Asking the photo library for what opening one of its photos takes, the way the gallery asks.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/PhotoLibraryFetch.h"

// How a request may be answered. The gallery never takes a photo's adjustment data (it opens the
// picture as it is) and lets a photo kept only in the cloud be downloaded only on its second try.
struct ContentEditingInputRequestOptions {
  bool networkAccessAllowed = false;
  // Called while a download runs; may come on any thread.
  std::function<void(double progress)> progressHandler;
};

// Why a request gave no input.
struct ContentEditingInputResultInfo {
  // The photo is kept only in the cloud and the request allowed no download.
  bool inCloud = false;
  std::string error;
};

// Answers every request once, on the main thread.
class ContentEditingInputRequester {
 public:
  using Completion =
      std::function<void(const std::optional<platform::AssetEditingInput>& input, const ContentEditingInputResultInfo& info)>;

  virtual ~ContentEditingInputRequester() = default;
  virtual void requestContentEditingInput(const platform::PhotoLibraryAsset& asset,
                                          const ContentEditingInputRequestOptions& options, Completion completion) = 0;
};

// The folder photo library's answer: the photo's file while it exists. The library keeps no cloud
// copies, so a photo is never in the cloud; the answer comes on a later pass of the main run loop,
// as a request's completion never runs inside the request.
class LibraryContentEditingInputRequester final : public ContentEditingInputRequester {
 public:
  explicit LibraryContentEditingInputRequester(platform::PhotoLibraryFetch library) : m_library(std::move(library)) {}

  void requestContentEditingInput(const platform::PhotoLibraryAsset& asset, const ContentEditingInputRequestOptions& options,
                                  Completion completion) override;

 private:
  platform::PhotoLibraryFetch m_library;
};
