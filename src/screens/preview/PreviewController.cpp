/*
 * Joins the model and view of one online save and decides when the preview ends. The constructor
 * wires the two together and starts the downloads. After that Update lets the model collect the
 * answers, and exits when opening was asked for and the save has its GameSave. The opener's
 * callback then runs and can take the save through GetSaveInfo. Changes of the signed-in user
 * reach the comment area through the Client listener.
 */
#include "screens/preview/PreviewController.h"
#include "client/Client.h"
#include "client/SaveInfo.h"
#include "client/http/ServerAccess.h"
#include "graphics/VideoBuffer.h"
#include "interface/Engine.h"
#include "platform/system/Platform.h"
#include "screens/login/LoginController.h"
#include "screens/login/LoginView.h"
#include "screens/preview/PreviewModel.h"
#include "screens/preview/PreviewView.h"

PreviewController::PreviewController(int saveID, int saveDate, SavePreviewType previewType, std::function<void()> newOnDone, std::unique_ptr<VideoBuffer> thumbnail) :
	openURI(Platform::OpenURI),
	saveId(saveID)
{
	previewModel = std::make_unique<PreviewModel>();
	previewView = std::make_unique<PreviewView>(std::move(thumbnail));
	previewModel->AddObserver(previewView.get());
	previewView->AttachController(this);
	// Must precede UpdateSave, which skips the comment request when doOpen is set.
	previewModel->SetDoOpen(previewType != SavePreviewType::preview);
	previewModel->SetFromUrl(previewType == SavePreviewType::startupLink);
	previewModel->UpdateSave(saveID, saveDate);
	if (http::SessionUser().LoggedIn())
	{
		previewModel->SetCommentBoxEnabled(true);
	}
	Client::Ref().AddListener(this);
	onDone = std::move(newOnDone);
}

PreviewController::~PreviewController()
{
	// Unregistered first, since NotifyAuthUserChanged uses the model that is deleted next.
	Client::Ref().RemoveListener(this);
	previewModel.reset();
	ui::Engine::Ref().CloseWindow(previewView.get());
	previewView.reset();
	loginWindow.reset();
}

ui::Window *PreviewController::GetView()
{
	return previewView.get();
}

void PreviewController::Update()
{
	previewModel->Update();
	if (loginWindow && loginWindow->HasExited())
	{
		loginWindow.reset();
	}
	// Read after the model's Update, which may have just stored the save.
	auto *save = previewModel->GetSaveInfo();
	if (previewModel->GetDoOpen() && save && save->GetGameSave())
	{
		Exit();
		previewModel->ShowNewerVersionNotice();
	}
}

void PreviewController::Exit()
{
	// A save that becomes ready and a report that is filed can both end the preview in one
	// tick: the opener's callback must run once, or its second run would empty what the
	// first took over.
	if (hasExited)
	{
		return;
	}
	ui::Engine::Ref().CloseWindow(previewView.get());
	hasExited = true;
	if (onDone)
	{
		onDone();
	}
}

bool PreviewController::GetDoOpen() const
{
	return previewModel->GetDoOpen();
}

std::unique_ptr<SaveInfo> PreviewController::GetSaveInfo()
{
	auto *save = previewModel->GetSaveInfo();
	if (!save || !save->GetGameSave())
	{
		return nullptr;
	}
	// The model holds no save after this, so a second call returns null.
	return previewModel->TakeSaveInfo();
}

void PreviewController::OpenInBrowser()
{
	openURI(http::Servers().main + "/Browse/View.html?ID=" + std::to_string(saveId));
}

void PreviewController::NextCommentPage()
{
	auto &model = *previewModel;
	// On page 2 of 3 this asks for page 3; on page 3 nothing happens. With doOpen set,
	// UpdateComments would clear the page without fetching another.
	if (model.GetCommentsPageNum() < model.GetCommentsPageCount() && model.GetCommentsLoaded() && !model.GetDoOpen())
	{
		model.UpdateComments(model.GetCommentsPageNum() + 1);
	}
}

void PreviewController::ShowLogin()
{
	loginWindow = std::make_unique<LoginController>(std::function<void()>());
	auto &engine = ui::Engine::Ref();
	if (engine.activeWindow != loginWindow->GetView())
	{
		engine.ShowWindow(loginWindow->GetView());
	}
}

void PreviewController::NotifyAuthUserChanged(Client *)
{
	previewModel->SetCommentBoxEnabled(http::SessionUser().LoggedIn());
}
