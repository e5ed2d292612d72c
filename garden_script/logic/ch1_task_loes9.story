function RunScript()
	Wait("reza", {delay = "1"})
	ShowText("reza1", {text = "AiTalk_ch1_task_fail_talk_3", delay = "2.5"})
	PlayAnimation("reza1", {animation = "DL_consider2", loop = "-1", delay = "2.5", skin = "default", dir = "1", name = "reza1"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
