function RunScript()
	Wait("reza", {delay = "1"})
	ShowText("reza", {text = "AiTalk_ch3_task_win_talk_1", delay = "2.5"})
	PlayAnimation("reza", {animation = "DL_happy", loop = "-1", delay = "2.5", skin = "apron", dir = "1", name = "reza"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
