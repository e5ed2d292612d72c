function RunScript()
	SetBirdToPoint("lily", {x = "3900", y = "5200", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "3500", y = "5000", time = "1.5", canvScale = "0.6", delay = "1.5"})
	PlayAnimation("lily", {animation = "UL_surfboard", loop = "-1", skin = "default", dir = "1", name = "lily"})
	ExcuteRepair("reza", {questId = "ch3_mend_the_fence", state = "init", auto = "true"})
	AddLastAction()
end
