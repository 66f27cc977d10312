// The Secret Service through libsecret. Every call runs on a thread of its own and is
// given 2 s; then it is cancelled and left to end by itself. Nothing here unlocks a
// keyring or creates one, so no prompt window ever appears.
#include "client/CredentialStore.h"
#include <libsecret/secret.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
	constexpr auto callLimit = std::chrono::seconds(2);

	const SecretSchema *SessionSchema()
	{
		// Static because libsecret is handed a pointer to it on calls that may still be running in
		// a detached thread after the caller has gone on.
		static const SecretSchema schema = {
			"org.vorlix.Session",
			SECRET_SCHEMA_NONE,
			{
				{ "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
				{ "user", SECRET_SCHEMA_ATTRIBUTE_STRING },
				{ nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
			},
			0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
		};
		return &schema;
	}

	// State shared by the waiting caller and its worker thread. Each holds a shared_ptr, so
	// whichever lets go last destroys it and drops the cancellable's reference.
	struct Call
	{
		std::mutex mutex;
		std::condition_variable done;
		bool finished = false;
		GCancellable *cancellable = g_cancellable_new();

		~Call()
		{
			g_object_unref(cancellable);
		}
	};

	// Runs work(cancellable) within the limit; false when it did not end in time.
	bool RunBounded(std::function<void(GCancellable *)> work)
	{
		// On the heap and shared, since after a timeout this function returns while the worker
		// still needs the mutex, the flag and the cancellable.
		auto call = std::make_shared<Call>();
		std::thread([call, work = std::move(work)] {
			// Runs before the mutex is taken: wait_for has to lock it again to return, so work
			// done under it would hold the caller past the limit.
			work(call->cancellable);
			std::lock_guard lock(call->mutex);
			call->finished = true;
			call->done.notify_all();
		}).detach();
		std::unique_lock lock(call->mutex);
		// The predicate also covers a worker that finished before the wait began, whose
		// notification nobody heard, and spurious wake-ups.
		if (call->done.wait_for(lock, callLimit, [&call] { return call->finished; }))
		{
			return true;
		}
		// Cancelling only asks the running call to stop. The worker may go on for a while, so the
		// caller must not touch anything that work still writes.
		g_cancellable_cancel(call->cancellable);
		return false;
	}

	void ClearError(GError *&error)
	{
		if (error)
		{
			g_error_free(error);
			error = nullptr;
		}
	}

	// The service, or null; the caller unrefs it.
	SecretService *GetService(GCancellable *cancellable)
	{
		GError *error = nullptr;
		auto *service = secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error);
		ClearError(error);
		return service;
	}

	GHashTable *Attributes(const ByteString &account, const ByteString *user)
	{
		// The keys are string literals and get no destructor; the values are copies that the table
		// frees with g_free.
		auto *attributes = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free);
		g_hash_table_insert(attributes, const_cast<char *>("account"), g_strdup(account.c_str()));
		if (user)
		{
			g_hash_table_insert(attributes, const_cast<char *>("user"), g_strdup(user->c_str()));
		}
		return attributes;
	}

	// The unlocked items of the account (of the user when given), without unlocking any.
	template<class Each>
	void ForUnlockedItems(SecretService *service, const ByteString &account, const ByteString *user, GCancellable *cancellable, Each each)
	{
		GError *error = nullptr;
		auto *attributes = Attributes(account, user);
		// SECRET_SEARCH_ALL asks for every match instead of just the first. SECRET_SEARCH_UNLOCK
		// is left out on purpose, which is why locked items can turn up and are skipped below.
		auto *items = secret_service_search_sync(service, SessionSchema(), attributes, SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), cancellable, &error);
		g_hash_table_unref(attributes);
		ClearError(error);
		// A failed search gives a null list: the loop then does nothing, and freeing null is
		// harmless.
		for (auto *entry = items; entry; entry = entry->next)
		{
			auto *item = SECRET_ITEM(entry->data);
			if (!secret_item_get_locked(item))
			{
				each(item);
			}
		}
		g_list_free_full(items, g_object_unref);
	}
}

namespace keyring
{
	bool Store(const ByteString &account, int32_t userID, const ByteString &secret)
	{
		// Shared with the worker, which may write it after a timeout has made this function
		// return; the other captures are copies for the same reason.
		auto stored = std::make_shared<bool>(false);
		ByteString user = std::to_string(userID);
		bool inTime = RunBounded([stored, account, user, secret](GCancellable *cancellable) {
			auto *service = GetService(cancellable);
			if (!service)
			{
				return;
			}
			GError *error = nullptr;
			// Only an existing default keyring that is already unlocked: creating or
			// unlocking one would ask the user.
			auto *collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error);
			ClearError(error);
			if (collection && !secret_collection_get_locked(collection))
			{
				auto *attributes = Attributes(account, &user);
				auto *value = secret_value_new(secret.c_str(), gssize(secret.size()), "text/plain");
				// With SECRET_ITEM_CREATE_REPLACE an item of equal attributes is overwritten, so
				// one account and user pair keeps one item, while another user of that account
				// gets a separate one.
				auto *item = secret_item_create_sync(collection, SessionSchema(), attributes, "The Vorlix login", value, SECRET_ITEM_CREATE_REPLACE, cancellable, &error);
				ClearError(error);
				if (item)
				{
					*stored = true;
					g_object_unref(item);
				}
				secret_value_unref(value);
				g_hash_table_unref(attributes);
			}
			if (collection)
			{
				g_object_unref(collection);
			}
			g_object_unref(service);
		});
		// The order matters: *stored is read only once the worker is known to have finished,
		// otherwise both threads could touch it at once.
		return inTime && *stored;
	}

	std::optional<ByteString> Load(const ByteString &account, int32_t userID)
	{
		auto found = std::make_shared<std::optional<ByteString>>();
		ByteString user = std::to_string(userID);
		bool inTime = RunBounded([found, account, user](GCancellable *cancellable) {
			auto *service = GetService(cancellable);
			if (!service)
			{
				return;
			}
			// If several unlocked items match, each one with a secret overwrites the last, so the
			// final one in the list is returned.
			ForUnlockedItems(service, account, &user, cancellable, [&found](SecretItem *item) {
				if (auto *value = secret_item_get_secret(item))
				{
					gsize length = 0;
					// The text belongs to value, so it is copied, by length, before the unref.
					auto *text = secret_value_get(value, &length);
					*found = ByteString(text, length);
					secret_value_unref(value);
				}
			});
			g_object_unref(service);
		});
		if (!inTime)
		{
			return std::nullopt;
		}
		return *found;
	}

	void Erase(const ByteString &account)
	{
		// One limit covers the search and all deletions together. The null user matches the items
		// of every user of the account, and a timeout or a failed deletion is not reported.
		RunBounded([account](GCancellable *cancellable) {
			auto *service = GetService(cancellable);
			if (!service)
			{
				return;
			}
			ForUnlockedItems(service, account, nullptr, cancellable, [cancellable](SecretItem *item) {
				GError *error = nullptr;
				secret_item_delete_sync(item, cancellable, &error);
				ClearError(error);
			});
			g_object_unref(service);
		});
	}
}
