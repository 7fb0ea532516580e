// One caller's calls to the photo service: signed method calls by GET and the photo upload, each
// answered to a delegate on the main run loop.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "iOSUtils/SocialNetworks/FlickrApiContext.h"
#include "iOSUtils/SocialNetworks/FlickrApiResponse.h"
#include "platform/HttpClient.h"
#include "platform/SecretValues.h"

class FlickrApiRequest;

// Hears how a request's call ended; on the main thread. Either may destroy the request.
class FlickrApiRequestDelegate {
 public:
  virtual ~FlickrApiRequestDelegate() = default;
  // The answer's "rsp" element as a dictionary (see flickrApiResponse).
  virtual void flickrAPIRequestDidCompleteWithResponse(FlickrApiRequest& request,
                                                       const platform::PropertyList& response) = 0;
  virtual void flickrAPIRequestDidFailWithError(FlickrApiRequest& request, const FlickrApiError& error) = 0;
};

// Sends one call at a time for its delegate, signed with the context it was made on (which must
// outlive it), each within the sharing requests' time limits for its size (socialRequestOptions,
// over the options given). Destroying the request, or starting another call, cancels the call
// running: the delegate hears nothing more of it, so the delegate may own the request and end
// itself, or start the next call, from inside its own completion. Without a key or a shared
// secret nothing is sent and the call fails with KFlickrApiMissingKeysCode.
class FlickrApiRequest {
 public:
  FlickrApiRequest(const FlickrApiContext& context, FlickrApiRequestDelegate* delegate,
                   platform::HttpClientOptions options = platform::HttpClientOptions::fromUserDefaults());
  ~FlickrApiRequest();
  FlickrApiRequest(const FlickrApiRequest&) = delete;
  FlickrApiRequest& operator=(const FlickrApiRequest&) = delete;

  // A label the caller gives the call it starts, to tell in the completion which call ended.
  const std::string& callLabel() const { return m_callLabel; }
  void setCallLabel(std::string label) { m_callLabel = std::move(label); }

  // Calls the API method ("flickr.auth.getFrob") by GET with the arguments, signed.
  void callAPIMethodWithGET(const std::string& method, FlickrApiArguments arguments);
  // Uploads what is left of the stream as the photo, under the suggested file name and content
  // type, with the arguments signed beside it.
  void uploadImageStream(std::istream& stream, const std::string& suggestedFileName, const std::string& contentType,
                         FlickrApiArguments arguments);

 private:
  void send(platform::HttpRequest request);
  // A client of its own for the next call, whose limits follow the call's size.
  platform::HttpClient& clientFor(std::size_t bodyBytes);
  void answered(const platform::HttpResponse& response);
  void failed(const FlickrApiError& error);

  const FlickrApiContext& m_context;
  FlickrApiRequestDelegate* m_delegate;
  std::string m_callLabel;
  const platform::HttpClientOptions m_options;
  std::unique_ptr<platform::HttpClient> m_client;
  // The secrets the call running sent, masked by their values in the service's failure message.
  platform::SecretValues m_sent;
};
