// The folder photo library's content-editing input, answered on the main run loop.
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerNavigationControllerEditingInput.h"

#include "platform/RunLoop.h"

// The options are ignored: nothing is downloaded, no progress is reported, and inCloud stays
// false. The lookup runs inside the posted task, so the completion never runs during the request
// itself.
void LibraryContentEditingInputRequester::requestContentEditingInput(const platform::PhotoLibraryAsset& asset,
                                                                     const ContentEditingInputRequestOptions&,
                                                                     Completion completion) {
  platform::RunLoop::main().performOnMainThread(
      [library = m_library, asset, completion = std::move(completion)] {
        const std::optional<platform::AssetEditingInput> input = library.contentEditingInput(asset);
        ContentEditingInputResultInfo info;
        if (!input) info.error = "The photo's file has gone: " + asset.path();
        completion(input, info);
      },
      false);
}
