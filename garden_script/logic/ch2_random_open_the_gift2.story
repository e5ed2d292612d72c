function RunScript()
	WalkToPoint("reza", {x = "3600", y = "4080", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch2_random_open_the_gift_talk_2", delay = "2.5"})
	PlayAnimation("reza", {animation = "DL_happy", loop = "-1", delay = "2.5", skin = "apron", dir = "-1", name = "reza"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
