function RunScript()
	SetBirdToPoint("olivia", {x = "1870", y = "3926", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "3000", y = "3600", time = "2", canvScale = "0.5", delay = "0"})
	WalkToPoint("olivia", {x = "4288", y = "3600", speed = "150", straight = "0", animation = "", skin = "", delay = "0"})
	ExcuteRepair("reza", {questId = "ch3_customer2", state = "complete", auto = "true"})
	PlayAnimation("olivia", {animation = "DL_breath", loop = "1", delay = "0.1", skin = "default", dir = "1", name = "olivia"})
	AddLastAction()
end
