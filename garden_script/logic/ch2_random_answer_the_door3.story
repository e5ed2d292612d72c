function RunScript()
	WalkToPoint("reza", {x = "4000", y = "4120", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UR_consider", loop = "-1", delay = "2.5", skin = "apron", dir = "-1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch2_random_answer_the_door_talk_3", delay = "2.5"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
