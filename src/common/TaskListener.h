// What a Task tells its owner; every call comes on the main thread, from Task::Poll.
#pragma once

class Task;

class TaskListener
{
public:
	virtual void NotifyDone(Task *task) = 0;
	virtual void NotifyError(Task *task) = 0;
	virtual void NotifyProgress(Task *task) = 0;
	virtual void NotifyStatus(Task *task) = 0;
	virtual ~TaskListener() = default;
};
