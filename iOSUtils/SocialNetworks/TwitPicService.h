// Uploads the edited photo with the presets' message to the photo service, signing in with the
// credentials the presets keep enciphered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "iOSUtils/SocialNetworks/SocialNetworkSettings.h"
#include "platform/HttpClient.h"
#include "platform/PlatformImage.h"

class SocialDelegate;

// Never shown and owned by nobody but itself: created by CreateWithDelegate, it uploads and ends
// itself once the result alert is up. Lives on the main thread.
class TwitPicService {
 public:
  // The presets' keys: the enciphered credentials ("c" the user name, "d" the password, both in
  // the letter-pair encoding) and the message sent with the photo.
  static constexpr char KCredentialsKey[] = "TData";
  static constexpr char KUserNameKey[] = "c";
  static constexpr char KPasswordKey[] = "d";
  static constexpr char KMessageKey[] = "SocialNetworksUploadText";
  static constexpr char KUploadPath[] = "/api/uploadAndPost";

  // Creates the service, reads the credentials and starts the upload. The host must outlive the
  // upload. Returns the service while its upload runs (it ends itself), null when it ended at once.
  static TwitPicService* CreateWithDelegate(SocialDelegate* delegate, std::shared_ptr<platform::PlatformImage> image);

  // The bytes of a letter-pair text ("A" plus each half byte, high half first), one byte per two
  // letters, an odd last letter ignored; nothing for a text shorter than two letters or with a
  // letter outside "A"-"P".
  static std::optional<std::vector<uint8_t>> fromAHexEncoded(std::string_view text);
  // A deciphered credential as text: it ends at a zero byte and before the first line feed or tab
  // that follows other text, and loses the trailing spaces that filled the cipher's last block;
  // nothing when what is left is not UTF-8.
  static std::optional<std::string> textFromDecipheredCredential(const std::vector<uint8_t>& deciphered);

  SocialDelegate* delegate() const { return m_delegate; }
  void setDelegate(SocialDelegate* delegate) { m_delegate = delegate; }
  const std::optional<std::string>& username() const { return m_username; }
  const std::optional<std::string>& password() const { return m_password; }
  const std::shared_ptr<platform::PlatformImage>& Image() const { return m_image; }
  void setImage(std::shared_ptr<platform::PlatformImage> image) { m_image = std::move(image); }

  ~TwitPicService();
  TwitPicService(const TwitPicService&) = delete;
  TwitPicService& operator=(const TwitPicService&) = delete;

 private:
  TwitPicService(SocialDelegate* delegate, std::shared_ptr<platform::PlatformImage> image);

  // Reads the credentials, then posts; false when the upload could not start (the caller then
  // ends the service).
  bool Autentificate();
  bool PostImage();
  void uploadFinished();
  // Logs the kind of failure and its status alone, and shows the failure alert.
  void uploadFailed(const platform::HttpFailure& failure);
  // Logs the refusal, removes the host's wait indicator and shows the failure alert.
  void failWithoutRequest(const std::string& reason);

  SocialDelegate* m_delegate;
  std::optional<std::string> m_username;
  std::optional<std::string> m_password;
  std::shared_ptr<platform::PlatformImage> m_image;
  TwitPicSettings m_settings;
  std::unique_ptr<platform::HttpClient> m_client;
};
