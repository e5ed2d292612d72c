function RunScript()
	Wait("reza", {delay = "1"})
	ShowText("reza1", {text = "AiTalk_ch1_task_win_talk_4", delay = "2.5"})
	PlayAnimation("reza1", {animation = "DR_happy", loop = "-1", delay = "2.5", skin = "default", dir = "1", name = "reza1"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
