// Small helpers of the request tests that need no server.
#pragma once
#include "client/http/ApiRequest.h"
#include "client/http/transport/Request.h"
#include <memory>
#include <string>
#include <utility>

namespace http_test
{
	// The text of the http::RequestError that call throws, or "(no error)". Any other
	// exception passes through and fails the test.
	template<class Call>
	std::string RequestErrorOf(Call call)
	{
		try
		{
			call();
		}
		catch (const http::RequestError &e)
		{
			return e.what();
		}
		return "(no error)";
	}

	// A request whose handle a test may look at, also after the request is gone.
	template<class Base>
	class Inspectable : public Base
	{
	public:
		using Base::Base;

		std::shared_ptr<RequestHandle> Handle() const
		{
			return this->handle;
		}
	};
	using InspectableRequest = Inspectable<Request>;

	inline void MarkFinished(RequestHandle &handle, int status, ByteString body)
	{
		handle.state = RequestHandle::done;
		handle.statusCode = status;
		handle.responseBody = std::move(body);
	}

	// A request of class R, built from its arguments and never started, that the worker has
	// finished with the given reply.
	template<class R>
	class Finished : public R
	{
	public:
		template<class... Arguments>
		Finished(int status, ByteString body, Arguments &&...arguments) : R(std::forward<Arguments>(arguments)...)
		{
			MarkFinished(*this->handle, status, std::move(body));
		}
	};

	// A JSON request that the worker has finished with the given reply.
	class FinishedApiRequest : public Finished<ApiRequest>
	{
	public:
		FinishedApiRequest(int status, ByteString body, bool checkStatus) :
			Finished<ApiRequest>(status, std::move(body), "https://127.0.0.1/", ApiRequest::authOmit, checkStatus)
		{
		}
	};
}
